# The Debian package, made by CPack from the install rules above:
# scripts/package-deb.sh runs `cpack -G DEB` in its own build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kt5530)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KT网关开发组")
set(CPACK_PACKAGE_CONTACT "KT网关开发组 <kt5530@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # kt5530_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "configuration tool for the KT-5530 HART to MODBUS gateway
The KT-5530 polls up to eight HART instruments and serves their values to
MODBUS masters. This package holds its configuration window (kt5530), which
reads the gateway's parameter block over a serial port, lets it be edited and
writes it back; kt5530ctl, which does the same from the command line for many
gateways alike; and kt5530-sim, a gateway simulator for training and tests.")
# The libraries the programs link come from dpkg-shlibdeps; the window also
# needs Qt's platform plugins (X11, Wayland), which the libraries only recommend,
# and Qt's own translations, so that its buttons and file dialogs read Chinese.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# Every text of the window is Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
