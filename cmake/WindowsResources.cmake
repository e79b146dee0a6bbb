# Quillstorm.exe's Windows resources: the program's icon, its version and its application
# manifest, compiled by windres into the executable.
#
# The icon is painted by the program's own icon code, as on Linux: a copy of the icon painter is
# built for the build machine (the cross-compiled one could only run under Wine), paints the
# PNG files, and icotool (icoutils) packs them into an .ico.
include(ExternalProject)
enable_language(RC)
find_program(QS_ICOTOOL icotool)
if(NOT QS_ICOTOOL)
    message(FATAL_ERROR "icotool not found (Debian package icoutils): it makes Quillstorm.exe's icon")
endif()

set(qs_host_tools ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(qs_host_icon_export
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/HostIconTool
    BINARY_DIR ${qs_host_tools}
    CMAKE_ARGS -DQS_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${qs_host_tools}/qs_icon_export
    # The painter's sources belong to the main tree: rebuild whenever they may have changed.
    BUILD_ALWAYS ON)

set(qs_icon_pngs ${CMAKE_BINARY_DIR}/icon-png)
set(QS_ICO ${CMAKE_BINARY_DIR}/Quillstorm.ico)
# Small sizes as bitmaps with alpha, as every Windows reads them; the 256 one as PNG.
set(qs_bitmap_sizes 16 24 32 48 64 128)
set(qs_icon_args)
foreach(size ${qs_bitmap_sizes})
    list(APPEND qs_icon_args ${qs_icon_pngs}/${size}x${size}/apps/Quillstorm.png)
endforeach()
add_custom_command(OUTPUT ${QS_ICO}
    COMMAND ${qs_host_tools}/qs_icon_export ${qs_icon_pngs} Quillstorm
    COMMAND ${QS_ICOTOOL} -c -o ${QS_ICO} ${qs_icon_args} --raw=${qs_icon_pngs}/256x256/apps/Quillstorm.png
    DEPENDS qs_host_icon_export ${PROJECT_SOURCE_DIR}/src/ui/library/StateIcons.cpp
    COMMENT "Painting Quillstorm.ico")
add_custom_target(qs_windows_icon DEPENDS ${QS_ICO})

# Version numbers as the resource compiler wants them: four numbers, with commas and with dots.
set(QS_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(QS_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(QS_COMPANY "Quillstorm developers" CACHE INTERNAL "the maker named in the Windows resources and installer")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QS_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(QS_MANIFEST ${CMAKE_BINARY_DIR}/Quillstorm.manifest)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/Quillstorm.manifest ${QS_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/Quillstorm.rc.in ${CMAKE_BINARY_DIR}/Quillstorm.rc @ONLY)
target_sources(quillstorm PRIVATE ${CMAKE_BINARY_DIR}/Quillstorm.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/Quillstorm.rc PROPERTIES OBJECT_DEPENDS "${QS_ICO};${QS_MANIFEST}")
add_dependencies(quillstorm qs_windows_icon)
