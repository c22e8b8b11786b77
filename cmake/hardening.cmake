# The hardening every build of our code gets, as Linux distributions build the programs they ship:
# a fault in our code is then harder to turn into control of a program that holds passwords.
# Included, before any target is made, by the main build and by the fuzz build. A build that sets
# ZELVORIN_SANITIZE (AddressSanitizer) leaves out what conflicts with the sanitizer, named below.
include_guard(DIRECTORY)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# Position-independent executables, so the program's own code is loaded at a random address.
# Qt, built with -reduce-relocations, asks for objects compiled with -fPIC rather than -fPIE (its
# targets add -fPIC after CMake's -fPIE, so -fPIC is the one that counts); such objects link into a
# PIE executable all the same, and CMake links with -pie once it knows the toolchain can.
check_pie_supported(OUTPUT_VARIABLE zelvorin_pie_message LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The toolchain cannot link position-independent executables: ${zelvorin_pie_message}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Compiling: a canary on every function with a buffer or an address-taken local, stack pages
# touched in order so a large frame cannot jump over the guard page, and indirect-branch tracking
# where the compiler and target have it (x86 CET).
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ZELVORIN_CXX_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()

# The C library's checked variants of memcpy, read, snprintf ... where the size of the buffer is
# known. Only where optimising: glibc warns about it at -O0 (our Debug build), where it could not
# check anything anyway. Not under AddressSanitizer either, whose interceptors do not see the
# checked variants and so would check less.
if(NOT ZELVORIN_SANITIZE)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
endif()

# Linking: the relocated data made read-only after start (RELRO) with every symbol bound at start
# (BIND_NOW), so there is no writable table of function addresses left; and a stack that is not
# executable, whatever an object file asks for.
foreach(flag -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  string(MAKE_C_IDENTIFIER "ZELVORIN_LINKER_HAS${flag}" has_flag)
  check_linker_flag(CXX ${flag} ${has_flag})
  if(${has_flag})
    add_link_options(${flag})
  endif()
endforeach()
