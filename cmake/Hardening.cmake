# Debian's hardening flags, as dpkg-buildflags gives them with
# hardening=+all: position-independent executables, a stack protector,
# the fortified C library functions (in the optimised builds: they need
# optimisation), format-string checks, and a read-only relocation table
# bound at start (relro, bindnow). Off in the sanitizer and fuzzer builds,
# whose run-time library replaces the fortified functions. Included before
# any target is made, so that every library of the programs gets them.
option(VX2_HARDEN "Build with Debian's hardening flags" ON)
if(VX2_HARDEN AND NOT VX2_SANITIZE AND NOT VX2_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(vx2_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options(
    -fstack-protector-strong -Wformat -Werror=format-security
    "$<${vx2_optimised}:-U_FORTIFY_SOURCE>"
    "$<${vx2_optimised}:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
