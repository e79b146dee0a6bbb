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

# The distribution's hardening (Debian's dpkg-buildflags): stack protector, fortified C library
# calls where the optimiser can check them, a read-only relocation table bound at start. Not in
# the sanitizer and fuzzing builds, which have their own checks, nor on Windows.
if(NOT WIN32 AND NOT QS_SANITIZE AND NOT QS_FUZZ)
    target_compile_options(qs_warnings INTERFACE -fstack-protector-strong
                                                 $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    target_link_options(qs_warnings INTERFACE -Wl,-z,relro,-z,now)
endif()

add_library(qs_warnings_core INTERFACE)
target_link_libraries(qs_warnings_core INTERFACE qs_warnings)
target_compile_options(qs_warnings_core INTERFACE -Wconversion -Wsign-conversion)
