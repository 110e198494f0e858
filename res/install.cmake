# `cmake --install <build> [--prefix <dir>]`: the three programs, the desktop
# entry, the icon and the manual pages in the places a Linux desktop looks for
# them; the Debian package is made from the same rules (package.cmake).
include(GNUInstallDirs)

install(TARGETS kt5530 kt5530ctl kt5530-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kt5530.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/kt5530-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kt5530.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kt5530.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages: the window's written by hand, the two command-line tools'
# made from their own --help so that they never disagree with it. Debian
# wants them compressed without a time stamp (gzip -n).
set(KT_MAN_DIR ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${KT_MAN_DIR}/kt5530.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_MAN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/kt5530.1 ${KT_MAN_DIR}/kt5530.1
  COMMAND gzip -9nf ${KT_MAN_DIR}/kt5530.1
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kt5530.1 VERBATIM)
set(KT_MAN_PAGES ${KT_MAN_DIR}/kt5530.1.gz)
foreach(tool IN ITEMS "kt5530ctl|reads and writes the parameter block of a KT-5530 gateway, finds a gateway"
                      "kt5530-sim|a KT-5530 gateway simulator on a serial line")
  string(REPLACE "|" ";" tool "${tool}")
  list(GET tool 0 name)
  list(GET tool 1 summary)
  add_custom_command(OUTPUT ${KT_MAN_DIR}/${name}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${name}> -DNAME=${name} -DSUMMARY=${summary}
            -DVERSION=${PROJECT_VERSION} -DOUT=${KT_MAN_DIR}/${name}.1 -P ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake
    DEPENDS ${name} ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake VERBATIM)
  list(APPEND KT_MAN_PAGES ${KT_MAN_DIR}/${name}.1.gz)
endforeach()
add_custom_target(kt5530_man ALL DEPENDS ${KT_MAN_PAGES})
install(FILES ${KT_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What Debian asks of every package's documentation folder.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(kt5530_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
