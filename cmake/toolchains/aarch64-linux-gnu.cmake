# Builds for 64-bit ARM (Debian arm64) with Debian's cross compiler and the
# multiarch libraries under /usr/lib/aarch64-linux-gnu; the programs and the
# tests run under qemu-user (tools/install-deps arm installs all of it):
#   cmake -S . -B build-arm64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CHARGEUR_CROSS_TRIPLET aarch64-linux-gnu)
set(CHARGEUR_CROSS_DEBIAN_ARCH arm64)
set(CHARGEUR_CROSS_PROCESSOR aarch64)
set(CHARGEUR_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
