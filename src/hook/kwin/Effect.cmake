# The KWin effect is built by its own project (Qt 5, against the installed KWin) when KWin's
# development files are there: Debian's kwin-dev and extra-cmake-modules. Without them the
# program builds all the same, and its KWin desktop tests are skipped.
find_file(QS_KWIN_EFFECTS_CONFIG KWinEffectsConfig.cmake PATH_SUFFIXES cmake/KWinEffects
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib)
find_file(QS_ECM_CONFIG ECMConfig.cmake PATH_SUFFIXES share/ECM/cmake PATHS /usr)
if(QS_KWIN_EFFECTS_CONFIG AND QS_ECM_CONFIG)
    include(ExternalProject)
    set(QS_KWIN_EFFECT_PLUGINS ${CMAKE_BINARY_DIR}/kwin-effect/plugins CACHE INTERNAL
        "the plugin folder tree (kwin/effects/plugins) of the built effect, for QT_PLUGIN_PATH")
    ExternalProject_Add(qs_kwin_effect
        SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/kwin-effect
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DQS_WERROR=${QS_WERROR}
            -DQS_EFFECT_OUTPUT=${QS_KWIN_EFFECT_PLUGINS} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER} -DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        USES_TERMINAL_BUILD ON)
    set(QS_KWIN_EFFECT_BUILT ON CACHE INTERNAL "")
    message(STATUS "KWin effect: built against ${QS_KWIN_EFFECTS_CONFIG}")
else()
    set(QS_KWIN_EFFECT_PLUGINS "" CACHE INTERNAL "")
    set(QS_KWIN_EFFECT_BUILT OFF CACHE INTERNAL "")
    message(STATUS "KWin effect: not built (no kwin-dev / extra-cmake-modules)")
endif()
