# What both ARM toolchain files share: Debian's cross compiler for
# CHARGEUR_CROSS_TRIPLET, the libraries of the Debian architecture
# CHARGEUR_CROSS_DEBIAN_ARCH installed beside the machine's own (multiarch,
# under /usr/lib/<triplet>), the build machine's Qt tools (moc, rcc, uic),
# and qemu-user to run what was built. binfmt_misc need not be set up: every
# program is started through qemu explicitly (CMAKE_CROSSCOMPILING_EMULATOR).
#
# A missing tool stops the configuration with the Debian package to install;
# `tools/install-deps arm` installs them all.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CHARGEUR_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${CHARGEUR_CROSS_TRIPLET})

function(chargeur_cross_require variable program package)
  find_program(${variable} ${program} PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR
      "Building for ${CHARGEUR_CROSS_DEBIAN_ARCH} needs ${program}: install the Debian "
      "package ${package} (tools/install-deps arm installs it)")
  endif()
endfunction()

chargeur_cross_require(CHARGEUR_CROSS_CXX ${CHARGEUR_CROSS_TRIPLET}-g++
  g++-${CHARGEUR_CROSS_TRIPLET})
chargeur_cross_require(CHARGEUR_CROSS_CC ${CHARGEUR_CROSS_TRIPLET}-gcc
  gcc-${CHARGEUR_CROSS_TRIPLET})
chargeur_cross_require(CHARGEUR_CROSS_EMULATOR ${CHARGEUR_CROSS_QEMU} qemu-user-static)
set(CMAKE_CXX_COMPILER ${CHARGEUR_CROSS_CXX})
set(CMAKE_C_COMPILER ${CHARGEUR_CROSS_CC})

# The dynamic loader and the libraries of the emulated programs are the
# multiarch ones under /, where dpkg put them.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CHARGEUR_CROSS_EMULATOR} -L /)

# Headers are shared between architectures (/usr/include and
# /usr/include/<triplet>); libraries and CMake packages come from the
# triplet's directories only, never from the build machine's.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE CHARGEUR_BUILD_TRIPLET OUTPUT_STRIP_TRAILING_WHITESPACE)

# Qt's build tools run on the build machine: those of qt6-base-dev-tools.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CHARGEUR_BUILD_TRIPLET}/cmake)

# pkg-config, which some of Qt's CMake files call, looks at the target's .pc
# files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CHARGEUR_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
