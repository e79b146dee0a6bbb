# The KWin effect is built by its own project (Qt 5, against the installed KWin) when KWin's
# development files are there: Debian's kwin-dev and extra-cmake-modules. Without them the
# program builds all the same, and its KWin desktop tests are skipped.
find_file(QS_KWIN_EFFECTS_CONFIG KWinEffectsConfig.cmake PATH_SUFFIXES cmake/KWinEffects
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib)
find_file(QS_ECM_CONFIG ECMConfig.cmake PATH_SUFFIXES share/ECM/cmake PATHS /usr)
if(QS_KWIN_EFFECTS_CONFIG AND QS_ECM_CONFIG)
    # The effect loads only into the KWin build it was compiled against: its package depends on
    # exactly that version (cmake/Package.cmake), the one of the headers found here.
    execute_process(COMMAND dpkg-query -W -f=\${Version} kwin-dev OUTPUT_VARIABLE QS_KWIN_VERSION
        RESULT_VARIABLE qs_dpkg_status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT qs_dpkg_status EQUAL 0)
        set(QS_KWIN_VERSION "")
    endif()
    set(QS_KWIN_VERSION "${QS_KWIN_VERSION}" CACHE INTERNAL "the Debian version of the KWin the effect is built against")
    # Where that KWin looks for effect plugins: Qt 5's plugin folder.
    find_program(QS_QT5_QMAKE qmake PATHS /usr/lib/qt5/bin NO_DEFAULT_PATH)
    set(qs_qt5_plugins /usr/${CMAKE_INSTALL_LIBDIR}/qt5/plugins)
    if(QS_QT5_QMAKE)
        execute_process(COMMAND ${QS_QT5_QMAKE} -query QT_INSTALL_PLUGINS OUTPUT_VARIABLE qs_qt5_plugins
            OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    # Relative to /usr, so that an install tree under another prefix keeps the same shape.
    file(RELATIVE_PATH qs_qt5_plugins_rel /usr ${qs_qt5_plugins})
    set(QS_KWIN_EFFECT_INSTALL_DIR ${qs_qt5_plugins_rel}/kwin/effects/plugins CACHE INTERNAL
        "the install folder of the effect, relative to the prefix")
    include(ExternalProject)
    set(QS_KWIN_EFFECT_PLUGINS ${CMAKE_BINARY_DIR}/kwin-effect/plugins CACHE INTERNAL
        "the plugin folder tree (kwin/effects/plugins) of the built effect, for QT_PLUGIN_PATH")
    ExternalProject_Add(qs_kwin_effect
        SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/kwin-effect
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DQS_WERROR=${QS_WERROR}
            -DQS_EFFECT_OUTPUT=${QS_KWIN_EFFECT_PLUGINS} -DQS_EFFECT_INSTALL_DIR=${QS_KWIN_EFFECT_INSTALL_DIR}
            -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER} -DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        USES_TERMINAL_BUILD ON)
    set(QS_KWIN_EFFECT_BUILT ON CACHE INTERNAL "")
    message(STATUS "KWin effect: built against ${QS_KWIN_EFFECTS_CONFIG} (KWin ${QS_KWIN_VERSION}), "
        "installed in ${QS_KWIN_EFFECT_INSTALL_DIR}")
else()
    set(QS_KWIN_EFFECT_PLUGINS "" CACHE INTERNAL "")
    set(QS_KWIN_EFFECT_BUILT OFF CACHE INTERNAL "")
    message(STATUS "KWin effect: not built (no kwin-dev / extra-cmake-modules)")
endif()
