# `cpack -G ZIP` in the Windows build folder: one folder that runs where it is unpacked.
# Quillstorm.exe and Quillstorm.dll, the display font and the menu's, Qt's DLLs and the plugins
# the program needs, the mingw runtime, and the licence texts of all of them.
get_filename_component(QS_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
install(TARGETS quillstorm Quillstorm RUNTIME DESTINATION . LIBRARY DESTINATION .)
if(EXISTS ${QS_FONT_SOURCE})
    install(FILES ${QS_FONT_SOURCE} DESTINATION . RENAME OCRAEXT.TTF)
endif()
install(FILES ${QS_MENU_FONT_SOURCE} DESTINATION .)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION licenses RENAME DejaVu-fonts-LICENSE.txt)
foreach(module Core Gui Widgets Network)
    install(FILES ${QS_QT_PREFIX}/bin/Qt6${module}.dll DESTINATION .)
endforeach()
install(FILES ${QS_QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${QS_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${QS_QT_PREFIX}/plugins/imageformats/qico.dll DESTINATION imageformats)
install(FILES ${QS_QT_PREFIX}/runtime/libstdc++-6.dll ${QS_QT_PREFIX}/runtime/libgcc_s_seh-1.dll
    ${QS_QT_PREFIX}/runtime/libwinpthread-1.dll DESTINATION .)
# Qt's French stock buttons, from the host's translations when they are there.
if(EXISTS /usr/share/qt6/translations/qtbase_fr.qm)
    install(FILES /usr/share/qt6/translations/qtbase_fr.qm DESTINATION translations)
endif()
# Qt looks for its plugins and translations from here, whatever folder the zip is unpacked in.
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Quillstorm-LICENSE.txt)
install(DIRECTORY ${QS_QT_PREFIX}/share/licenses/qtbase ${QS_QT_PREFIX}/share/licenses/mingw-runtime
    DESTINATION licenses)

# A few words for those who take the zip, in Windows' own line ends.
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/LISEZMOI.txt ${CMAKE_BINARY_DIR}/LISEZMOI.txt NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/LISEZMOI.txt DESTINATION .)

# `cmake --build build/windows --target installer`: the per-user installer made with NSIS,
# build/windows/Quillstorm-<version>-setup.exe (dist/windows/Quillstorm.nsi says what it does).
find_program(QS_MAKENSIS makensis)
if(QS_MAKENSIS)
    set(QS_ICO ${CMAKE_BINARY_DIR}/Quillstorm.ico)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/make-installer.cmake.in ${CMAKE_BINARY_DIR}/make-installer.cmake
        @ONLY)
    add_custom_target(installer
        COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/make-installer.cmake
        DEPENDS quillstorm Quillstorm
        COMMENT "Making the installer with NSIS")
else()
    message(STATUS "makensis not found (Debian package nsis): no target \"installer\"")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quillstorm)
set(CPACK_PACKAGE_VENDOR "Quillstorm developers")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
