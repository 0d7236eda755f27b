# Running what was built for another processor (the ARM trees, see
# cmake/toolchains/): every program and every test starts under qemu-user,
# the emulator the toolchain file names.
#
# Programs run by ctest directly (add_test with a target as COMMAND, and the
# test discovery of GoogleTest) go through CMAKE_CROSSCOMPILING_EMULATOR on
# their own. A test that is a script gets the program from
#   chargeur_program_for_scripts(<variable> <target>)
# which yields $<TARGET_FILE:target> in a native tree and, in an emulated
# one, the path of a wrapper script that starts the program under qemu with
# the same arguments: build-arm64/emulated/chargeur-lot ARGS...
#
# Emulated programs never touch the machine's fontconfig cache: a Qt program
# of another architecture run as root once rewrote /var/cache/fontconfig
# empty, and every program of the machine then drew its text in a symbol
# font. They read the configuration fontconfig/fonts.conf of the build tree,
# which takes the machine's fonts and rules (/etc/fonts/conf.d) but keeps
# its cache in
# fontconfig/cache/ of the build tree (FONTCONFIG_FILE, handed to the guest
# by qemu's -E).

if(NOT CMAKE_CROSSCOMPILING)
  function(chargeur_program_for_scripts variable target)
    set(${variable} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endfunction()
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Cross build without CMAKE_CROSSCOMPILING_EMULATOR: use a toolchain file "
    "of cmake/toolchains/, which runs the programs under qemu-user")
endif()

set(CHARGEUR_FONTCONFIG_DIR ${CMAKE_BINARY_DIR}/fontconfig)
set(CHARGEUR_FONTCONFIG_FILE ${CHARGEUR_FONTCONFIG_DIR}/fonts.conf)
set(CHARGEUR_FONTCONFIG_CACHE ${CHARGEUR_FONTCONFIG_DIR}/cache)
file(MAKE_DIRECTORY ${CHARGEUR_FONTCONFIG_CACHE})
file(WRITE ${CHARGEUR_FONTCONFIG_FILE}
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- The fonts of the machine, with a cache of this build tree's own: the
     emulated programs never write the machine's fontconfig cache. -->
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
  <cachedir>${CHARGEUR_FONTCONFIG_CACHE}</cachedir>
</fontconfig>
")

# Before any target is made: each target takes the emulator it runs under
# when it is created.
if(NOT "FONTCONFIG_FILE=${CHARGEUR_FONTCONFIG_FILE}" IN_LIST CMAKE_CROSSCOMPILING_EMULATOR)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E FONTCONFIG_FILE=${CHARGEUR_FONTCONFIG_FILE})
endif()

function(chargeur_program_for_scripts variable target)
  set(wrapper ${CMAKE_BINARY_DIR}/emulated/${target})
  set(${variable} ${wrapper} PARENT_SCOPE)
  # One wrapper a program, however many tests run it.
  get_property(made GLOBAL PROPERTY CHARGEUR_EMULATED_WRAPPERS)
  if(target IN_LIST made)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY CHARGEUR_EMULATED_WRAPPERS ${target})
  set(command "")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND command "'${word}' ")
  endforeach()
  file(GENERATE OUTPUT ${wrapper}
    CONTENT "#!/bin/sh\n# ${target} under the emulator, with the arguments given.\nexec ${command}'$<TARGET_FILE:${target}>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
