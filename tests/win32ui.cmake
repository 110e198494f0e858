# The Windows front end under Wine on a virtual display (scripts/wine-tests.sh
# starts Xvfb and maps a CJK font in the prefix): the dialog and its controls,
# its look, message box, busy cursor and About box, its two languages and
# whether each text fits its control, and kt5530.exe itself, driven by the
# keyboard against the gateway simulator on a COM port.
add_executable(test_win32ui win32ui/dialog_fixture.cpp win32ui/controls_win32_test.cpp
  win32ui/language_win32_test.cpp win32ui/look_win32_test.cpp win32ui/params_file_win32_test.cpp
  win32ui/platform_win32_test.cpp win32ui/port_list_win32ui_test.cpp win32ui/program_win32_test.cpp
  win32ui/session_end_win32_test.cpp win32ui/text_fit_win32_test.cpp win32ui/traffic_win32_test.cpp win32ui/window_win32_test.cpp
  win32ui/modbus_check_win32_test.cpp
  win32ui/command_line_win32_test.cpp
  # The manifest (common controls 6) and icon 128, as kt5530.exe has them.
  $<TARGET_OBJECTS:kt5530_win32_resources>)
# In batches as the other test programs: each test file keeps its helpers
# (Click, Start, NoPorts...) in a namespace named after the file.
target_link_libraries(test_win32ui PRIVATE kt5530_win32 kt5530_test_support gtest_main)
kt_unity_test(test_win32ui)
target_include_directories(test_win32ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/win32ui)
add_dependencies(test_win32ui kt5530)
string(REPLACE "/" "\\\\" KT_GUI_PATH_WINE "Z:${CMAKE_BINARY_DIR}/kt5530.exe")
target_compile_definitions(test_win32ui PRIVATE KT_WIN32_GUI_PATH="${KT_GUI_PATH_WINE}")
# One at a time, and never beside the serial tests: the look is read back in
# pixels from the one display, and the program's exchange uses the simulator
# on COM5 that the serial tests share. (One lock name: a list does not survive
# test discovery.)
gtest_discover_tests(test_win32ui DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  TEST_PREFIX "win32." PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_serial_peers)
# The session's end during a command once more, under Wine's checking heap:
# freed blocks are filled and checked, so a command that used its window's
# logic after it was freed would fault or be reported.
add_test(NAME win32.session_end_under_wines_checking_heap
  COMMAND test_win32ui --gtest_filter=SessionEnd.*)
set_tests_properties(win32.session_end_under_wines_checking_heap PROPERTIES TIMEOUT 240
  RESOURCE_LOCK wine_serial_peers ENVIRONMENT "WINEDEBUG=warn+heap"
  FAIL_REGULAR_EXPRESSION "err:heap|warn:heap|page fault|Unhandled exception")

# One .exe a user copies: only Windows' own DLLs among its imports.
add_test(NAME win32.kt5530_exe_imports_only_windows_dlls
  COMMAND bash -c "x86_64-w64-mingw32-objdump -p \"$1\" | grep 'DLL Name:' | grep -viE 'DLL Name: (kernel32|user32|gdi32|comctl32|comdlg32|advapi32|setupapi|shell32|ole32|msvcrt)[.]dll$' && exit 1 || exit 0"
  check $<TARGET_FILE:kt5530>)
# It asks to be started again after an update or a crash. Wine never restarts
# a program, so the call is checked in the import table.
add_test(NAME win32.kt5530_exe_registers_for_restart
  COMMAND bash -c "x86_64-w64-mingw32-objdump -p \"$1\" | grep -qw RegisterApplicationRestart"
  check $<TARGET_FILE:kt5530>)
