# The install tree (FHS): bin/quillstorm, the capture library in the program's own library
# folder, the font and the desktop's files in share/. The program finds the first two from its
# own folder, so the tree may be moved or unpacked anywhere.
set(QS_APP_ID org.quillstorm.Quillstorm)
set(QS_MAINTAINER "Quillstorm developers <quillstorm@example.org>")
set(QS_HOMEPAGE "https://quillstorm.example.org/")
# Everything is the program's package but the KWin effect, which has a package of its own.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME quillstorm)

install(TARGETS quillstorm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded with dlopen by its full path, never linked: a plain file in a private folder.
install(TARGETS Quillstorm LIBRARY DESTINATION ${QS_INSTALL_LIBDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The capture below the compositor, a helper the program starts from the capture library's folder,
# and the udev rule that lets the active session's user read the mice and create its virtual mouse
# (udev reads rules from lib/udev/rules.d of the system prefix, whatever the library folder).
install(TARGETS quillstorm-evdev RUNTIME DESTINATION ${QS_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/70-quillstorm.rules DESTINATION lib/udev/rules.d)
# The font is the distribution's (package fonts-ocr-a), found under the name the program looks
# for through a link: relative where the font lies under the same prefix (the package, under
# /usr), absolute for an install into another prefix.
install(CODE "
    set(qs_font_dir \"\${CMAKE_INSTALL_PREFIX}/${QS_INSTALL_DATADIR}\")
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX \"${QS_FONT_SOURCE}\" NORMALIZE qs_font_under_prefix)
    if(qs_font_under_prefix)
        file(RELATIVE_PATH qs_font_target \"\${qs_font_dir}\" \"${QS_FONT_SOURCE}\")
    else()
        set(qs_font_target \"${QS_FONT_SOURCE}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${qs_font_dir}\")
    message(STATUS \"Linking: \$ENV{DESTDIR}\${qs_font_dir}/OCRAEXT.TTF -> \${qs_font_target}\")
    file(CREATE_LINK \"\${qs_font_target}\" \"\$ENV{DESTDIR}\${qs_font_dir}/OCRAEXT.TTF\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${qs_font_dir}/OCRAEXT.TTF\")
")

# The entry's Exec is the program's full path in the tree being installed (the prefix is known
# only then: cpack installs under /usr): KWin grants the fake input it asks for only to the program
# whose path is the entry's first word, and a bare name is not looked up on PATH there.
set(QS_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/dist/linux/${QS_APP_ID}.desktop)
set(QS_DESKTOP_STAGED ${PROJECT_BINARY_DIR}/dist/install/${QS_APP_ID}.desktop)
install(CODE "
    file(READ \"${QS_DESKTOP_SOURCE}\" qs_entry)
    string(REGEX REPLACE \"\nExec=[^\n]*\" \"\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillstorm\" qs_entry \"\${qs_entry}\")
    file(WRITE \"${QS_DESKTOP_STAGED}\" \"\${qs_entry}\")
    file(INSTALL \"${QS_DESKTOP_STAGED}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/${QS_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/dist/${QS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${QS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/quillstorm.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QS_APP_ID}.svg)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page and the changelog go compressed, as Debian keeps them.
find_program(QS_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/changelog.in ${PROJECT_BINARY_DIR}/dist/changelog @ONLY)
foreach(doc dist/linux/quillstorm.1 ${PROJECT_BINARY_DIR}/dist/changelog)
    get_filename_component(doc_name ${doc} NAME)
    get_filename_component(doc_path ${doc} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/${doc_name}.gz
        COMMAND ${QS_GZIP} -9 -n -c ${doc_path} > ${PROJECT_BINARY_DIR}/dist/${doc_name}.gz
        DEPENDS ${doc_path}
        COMMENT "Compressing ${doc_name}")
    list(APPEND QS_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/dist/${doc_name}.gz)
endforeach()
add_custom_target(qs_docs ALL DEPENDS ${QS_COMPRESSED_DOCS})
install(FILES ${PROJECT_BINARY_DIR}/dist/quillstorm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/quillstorm.lintian-overrides.in
    ${PROJECT_BINARY_DIR}/dist/quillstorm.lintian-overrides @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/quillstorm.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME quillstorm)
install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.gz ${PROJECT_SOURCE_DIR}/dist/linux/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstorm)
# The GNOME Shell extension, in the system's extensions folder where the Shell finds it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/gnome-extension/quillstorm@quillstorm.org
    DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)

# The KWin effect, in the plugin folder of the KWin it was built against, with the documents
# Debian wants in every package.
if(QS_KWIN_EFFECT_BUILT)
    # The effect's own project installs (and strips) it, in the same component.
    install(SCRIPT ${CMAKE_BINARY_DIR}/kwin-effect/cmake_install.cmake COMPONENT kwin)
    install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.gz ${PROJECT_SOURCE_DIR}/dist/linux/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstorm-kwin COMPONENT kwin)
endif()
