# Builds for 32-bit ARM, hard float (Debian armhf) with Debian's cross
# compiler and the multiarch libraries under /usr/lib/arm-linux-gnueabihf;
# the programs and the tests run under qemu-user (tools/install-deps arm
# installs all of it):
#   cmake -S . -B build-armhf -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CHARGEUR_CROSS_TRIPLET arm-linux-gnueabihf)
set(CHARGEUR_CROSS_DEBIAN_ARCH armhf)
set(CHARGEUR_CROSS_PROCESSOR arm)
set(CHARGEUR_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
