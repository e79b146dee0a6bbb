# `cpack -G DEB` in the build folder: a Debian package of the install tree, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillstorm)
set(CPACK_PACKAGE_VENDOR "Quillstorm developers")
set(CPACK_PACKAGE_CONTACT "${QS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse gestures anywhere on an X11 desktop")
# Lines of the long description stay under 80 columns, as Debian's tools expect.
set(CPACK_PACKAGE_DESCRIPTION
    "Hold the right mouse button anywhere, draw a shape and let go: Quillstorm
recognises the shape among the gestures taught to it and types a text, opens
a program, document or folder, or runs one of its window commands. A plain
right click still reaches the application under the pointer. Quillstorm
lives in the notification area; its interface is in French.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its X11 platform plugin at run time; no library dependency shows it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The French stock buttons of Qt's own dialogs; on sway and GNOME's Wayland, the windows as Wayland
# windows; on sway, the typing (wtype).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, wtype")
include(CPack)
