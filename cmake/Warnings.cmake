# Every target links qs_warnings; core targets link qs_warnings_core for -Wconversion too.
add_library(qs_warnings INTERFACE)
target_compile_options(qs_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(QS_WERROR)
    target_compile_options(qs_warnings INTERFACE -Werror)
endif()
if(QS_SANITIZE)
    target_compile_options(qs_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(qs_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(QS_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QS_FUZZ needs clang (libFuzzer): use the preset 'fuzz'")
    endif()
    # Coverage for the fuzzer in every object; only the fuzz targets link the fuzzer's main.
    target_compile_options(qs_warnings INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=all)
    target_link_options(qs_warnings INTERFACE -fsanitize=address,undefined)
endif()

add_library(qs_warnings_core INTERFACE)
target_link_libraries(qs_warnings_core INTERFACE qs_warnings)
target_compile_options(qs_warnings_core INTERFACE -Wconversion -Wsign-conversion)
