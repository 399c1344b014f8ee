# The hardening that a careful distributor builds programs with, for every build but the
# sanitizer one, whose own run-time checks take the place of these.
#
# Linux: Debian's hardening=+all: a stack protector, stack clash and control-flow protection,
# fortified C library calls, relocations made read-only after being bound at start-up, and a
# position-independent program.
# Windows: mingw-w64's stack protector and fortified calls, with their run time (libssp) linked
# statically like the rest, so that the program still needs only the system's DLLs; and a
# program that the loader may put anywhere (dynamic base, its relocations kept), whose data is
# never executed, and that terminal servers need not adapt to.
#
# The flags of both systems are also kept as lists, for the programs built with a compiler line
# of their own, such as the benchmark's bare Windows program: UDPLINE_{LINUX,WINDOWS}_HARDENING_
# {COMPILE,LINK}_FLAGS and UDPLINE_HARDENING_FORTIFY.

set(UDPLINE_HARDENING_FORTIFY -D_FORTIFY_SOURCE=2)
set(UDPLINE_LINUX_HARDENING_COMPILE_FLAGS -fstack-protector-strong -fstack-clash-protection
    -fcf-protection -Wformat -Werror=format-security)
set(UDPLINE_LINUX_HARDENING_LINK_FLAGS -Wl,-z,relro,-z,now)
set(UDPLINE_WINDOWS_HARDENING_COMPILE_FLAGS -fstack-protector-strong)
set(UDPLINE_WINDOWS_HARDENING_LINK_FLAGS -fstack-protector-strong -static
    -Wl,--dynamicbase,--nxcompat,--tsaware,--enable-reloc-section)
if(WIN32)
  set(UDPLINE_HARDENING_COMPILE_FLAGS ${UDPLINE_WINDOWS_HARDENING_COMPILE_FLAGS})
  set(UDPLINE_HARDENING_LINK_FLAGS ${UDPLINE_WINDOWS_HARDENING_LINK_FLAGS})
else()
  set(UDPLINE_HARDENING_COMPILE_FLAGS ${UDPLINE_LINUX_HARDENING_COMPILE_FLAGS})
  set(UDPLINE_HARDENING_LINK_FLAGS ${UDPLINE_LINUX_HARDENING_LINK_FLAGS})
endif()

if(NOT UDPLINE_SANITIZE)
  add_compile_options(${UDPLINE_HARDENING_COMPILE_FLAGS})
  # Fortified calls need optimised code; unoptimised, the C library's headers warn about them.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${UDPLINE_HARDENING_FORTIFY}>")
  add_link_options(${UDPLINE_HARDENING_LINK_FLAGS})
  if(NOT WIN32)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endif()
