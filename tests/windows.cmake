# The Windows test programs, run under Wine by scripts/wine-tests.sh. Debian
# ships GoogleTest as source only for mingw, so it is built here.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
kt_test_flags(gtest)
kt_test_flags(gtest_main)
include(GoogleTest)

add_library(kt5530_test_support STATIC support/message_recorder.cpp support/temp_dir.cpp)
kt_test_flags(kt5530_test_support)
target_link_libraries(kt5530_test_support PUBLIC kt5530_core gtest)
target_include_directories(kt5530_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The build folder as Windows programs under Wine see it (drive Z: is /).
string(REPLACE "/" "\\\\" KT_BUILD_DIR_WINE "Z:${CMAKE_BINARY_DIR}")
target_compile_definitions(kt5530_test_support PUBLIC KT_BUILD_DIR="${KT_BUILD_DIR_WINE}")

function(kt_windows_test name)
  add_executable(test_${name} ${ARGN})
  kt_unity_test(test_${name})
  target_link_libraries(test_${name} PRIVATE kt5530_test_support gtest_main)
  # Listed when ctest runs, under Wine's server that the harness started.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_PREFIX "win32." PROPERTIES TIMEOUT 120)
endfunction()

# The portable suites, unchanged.
kt_windows_test(link_portable link/crc16_test.cpp link/frame_trace_test.cpp link/port_order_test.cpp
  link/port_description_test.cpp link/serial_gone_test.cpp)
kt_windows_test(protocol_portable protocol/device_params_test.cpp protocol/frame_meaning_test.cpp protocol/frames_test.cpp
  protocol/params_text_test.cpp protocol/write_checks_test.cpp)
kt_windows_test(settings_portable settings/settings_table_test.cpp settings/settings_location_test.cpp
  settings/params_folder_test.cpp settings/language_setting_test.cpp)
kt_windows_test(texts_portable texts/text_table_test.cpp)
kt_windows_test(modbus_portable modbus/modbus_frames_test.cpp modbus/register_values_test.cpp)
# What only Windows has: its backends, against the COM ports the harness
# provides. The serial tests share the Linux-side peers: one at a time.
add_executable(test_win32 win32/settings_win32_test.cpp win32/serial_win32_test.cpp
  win32/port_list_win32_test.cpp win32/params_text_file_win32_test.cpp)
kt_unity_test(test_win32)
target_link_libraries(test_win32 PRIVATE kt5530_test_support gtest_main)
gtest_discover_tests(test_win32 DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  TEST_PREFIX "win32." PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_serial_peers)

# kt5530ctl.exe and kt5530-sim.exe as a user runs them.
foreach(case
    read_prints_the_linux_block_text full_device_path_is_taken_as_it_is
    write_sends_the_linux_tools_frame_byte_for_byte write_refuses_a_device_name_before_the_port_is_opened
    silent_gateway_message_is_utf8_when_redirected
    broken_trailer_is_a_crc_error rate_wine_runs_at_38400_is_refused missing_port_names_its_device_path
    scan_finds_the_simulator_after_the_given_settings scan_skips_a_rate_wine_runs_at_38400_without_a_message
    ports_lists_the_registered_ports_in_order windows_simulator_serves_windows_tool_over_a_port_pair
    windows_tool_reads_the_windows_simulator_as_a_modbus_master
    simulator_pty_and_link_options_are_linux_only file_names_the_code_page_lacks_reach_both_programs
    ctrl_c_ends_a_scan_between_tries_wine_lets_a_second_opener_in
    windows_simulator_answers_a_modbus_master_and_restarts_after_a_write)
  add_test(NAME win32.tools.${case} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/ctl_wine_test.sh ${case})
  set_tests_properties(win32.tools.${case} PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_serial_peers)
endforeach()

# The Windows front end (kt5530.exe): its template bytes, and the real dialog
# on the virtual display the harness starts.
kt_windows_test(dlg_template_portable dlg_template/dlg_template_test.cpp)
target_link_libraries(test_dlg_template_portable PRIVATE kt5530_dlg_template)
include(win32ui.cmake)

# The downloads as shipped (scripts/build-windows.sh makes them before this
# runs): the zips' programs read, not run; the 32-bit ones cannot run here.
foreach(arch win64 win32)
  add_test(NAME win32.release.${arch}.contents
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/check_release_exe.sh ${arch} contents)
  foreach(exe kt5530.exe kt5530ctl.exe kt5530-sim.exe)
    foreach(check machine runs_on_windows7 no_debug_sections)
      add_test(NAME win32.release.${arch}.${check}.${exe}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/check_release_exe.sh ${arch} ${check} ${exe})
    endforeach()
  endforeach()
endforeach()
add_test(NAME win32.release.win32.installer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/check_release_exe.sh win32 installer)
foreach(exe kt5530.exe kt5530ctl.exe kt5530-sim.exe)
  add_test(NAME win32.release.win32.imports_on_windows7.${exe}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/check_release_exe.sh win32 imports_on_windows7 ${exe})
endforeach()

# The installer, in a Wine prefix and on a display of its own (no lock needed).
# About ten installs and uninstalls: on a busy machine it takes over 15
# minutes.
add_test(NAME win32.installer.silent_install_window_and_uninstall
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/installer_wine_test.sh)
# The longest of the Windows tests: it starts first (COST).
set_tests_properties(win32.installer.silent_install_window_and_uninstall PROPERTIES TIMEOUT 2400 COST 1000)
