# The two set-up commands: `make run` and `make test`. Each installs the
# Debian packages that are missing (tools/install-deps), builds in build/ and
# then opens the window or runs every test.
BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps build run test bench fuzz deb arm64 armhf deb-arm64 deb-armhf format clean

all: build

deps:
	@tools/install-deps

build:
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: deps build
	./$(BUILD)/chargeur-accus

test: deps
	tools/run-tests

bench: deps
	tools/run-bench

fuzz: deps
	tools/run-fuzz $(SECONDS)

deb: deps build
	cd $(BUILD) && cpack -G DEB

# The same program for 64-bit and 32-bit ARM (build-arm64/, build-armhf/),
# with Debian's cross compilers; its tests run under qemu-user.
arm64 armhf: deps
	tools/build-cross $@

deb-arm64 deb-armhf: deb-%: %
	cd build-$* && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-clang build-asan build-bench build-fuzz build-arm64 build-armhf
