# hardening.cmake: the hardening flags Debian builds with (hardening=+all), all of them free at
# run time: stack protector on functions with arrays or address-taken locals, the fortified
# libc calls, a position-independent executable, and a read-only relocation table resolved at
# start. Not for the fuzz build: the fuzzer's instrumentation and the sanitizers check more
# than these, and the libFuzzer runtime is built without them.
option(EQUALG_HARDENING "Build with Debian's hardening flags" ON)

if(NOT EQUALG_HARDENING OR EQUALG_FUZZ)
  return()
endif()

add_compile_options(-fstack-protector-strong)

# _FORTIFY_SOURCE needs optimisation (glibc warns without it, and -Werror makes that an error);
# undefine first in case the compiler predefines it, as some distributions' compilers do.
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)

# -fPIE for the objects and -pie for the executables (policy CMP0083, new since CMake 3.14).
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_link_options(LINKER:-z,relro LINKER:-z,now)
