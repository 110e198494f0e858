# `cmake --install <build> [--prefix <dir>]`: the three programs, the desktop
# entry and the icon in the places a Linux desktop looks for them.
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
