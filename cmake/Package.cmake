# `cpack -G DEB` in the build folder: a Debian package of the install tree, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillstorm)
set(CPACK_PACKAGE_VENDOR "Quillstorm developers")
set(CPACK_PACKAGE_CONTACT "${QS_MAINTAINER}")
# The summary is the first line of each package's description (CPack would put the one summary
# of the project above every package's). Lines stay under 80 columns, as Debian's tools expect.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "mouse gestures anywhere on an X11 desktop
Hold the right mouse button anywhere, draw a shape and let go: Quillstorm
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QS_HOMEPAGE}")
# Qt finds its X11 platform plugin at run time; no library dependency shows it. The font is
# fonts-ocr-a's own file, which the package links to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ocr-a")
# The French stock buttons of Qt's own dialogs; on sway and GNOME's Wayland, the windows as Wayland
# windows; on sway, the typing (wtype).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, wtype")

# The KWin effect is a plugin of one exact KWin build: a KWin of another version refuses it at
# best. Its own package depends on exactly the KWin it was built against, so that the package
# manager takes it away (or holds KWin back) on a KWin upgrade instead of leaving a stale effect
# for the new KWin to load; the program's package stays free of KWin for every other desktop.
if(QS_KWIN_EFFECT_BUILT)
    if(NOT QS_KWIN_VERSION)
        message(FATAL_ERROR "The KWin effect is built but the version of kwin-dev is unknown (dpkg-query): "
            "its package could not depend on the exact KWin.")
    endif()
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL quillstorm kwin)
    set(CPACK_DEBIAN_QUILLSTORM_PACKAGE_NAME quillstorm)
    set(CPACK_DEBIAN_KWIN_PACKAGE_NAME quillstorm-kwin)
    set(CPACK_DEBIAN_KWIN_PACKAGE_SECTION kde)
    set(CPACK_DEBIAN_KWIN_PACKAGE_DEPENDS
        "quillstorm (= ${PROJECT_VERSION}), kwin-wayland (= ${QS_KWIN_VERSION})")
    set(CPACK_DEBIAN_QUILLSTORM_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
    set(CPACK_DEBIAN_KWIN_DESCRIPTION
        "Quillstorm's mouse gestures on KDE Plasma (Wayland)
The KWin effect that hands the strokes of the gesture button to Quillstorm
in a Plasma Wayland session. It is built for one KWin version and loads only
into it, which this package depends on exactly.")
    set(CPACK_DEBIAN_KWIN_PACKAGE_RECOMMENDS "wl-clipboard")
endif()
include(CPack)
