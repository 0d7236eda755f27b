# The hardening Debian gives its own packages (what dpkg-buildflags hands a
# package built with hardening=+all), for every target of the tree:
#   -fstack-protector-strong          a canary in each function with an array
#                                     or an address-taken local
#   -D_FORTIFY_SOURCE=2               checked variants (__*_chk) of the C
#                                     library's copy and print functions
#   -Wformat -Werror=format-security  no printf with a format that is not a
#                                     literal and no arguments
#   -z relro -z now                   every symbol bound at start-up, then the
#                                     relocated data made read-only
#   PIE                               the programs load at a random address
# Turned on and off by CHARGEUR_HARDENING.
if(CHARGEUR_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The checked functions need the optimizer; flags that already choose a
  # level (a distribution's own CPPFLAGS) are left alone.
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
endif()
