# The two set-up commands: `make run` and `make test`. Each installs the
# Debian packages that are missing (tools/install-deps), builds in build/ and
# then opens the window or runs every test. Each tree is a preset of
# CMakePresets.json, configured again on every use so that a changed flag
# takes effect.
.PHONY: all deps build run test bench fuzz deb format soak arm64 armhf deb-arm64 deb-armhf check-style clean test-debian13

all: build

deps:
	@tools/install-deps

build:
	cmake --preset build >/dev/null
	cmake --build --preset build

run: deps build
	./build/chargeur-accus

test: deps
	tools/run-tests

# `make test` again inside a Debian 13 root kept in build-debian13/ (made,
# downloaded, on the first run only), from a copy of this checkout.
test-debian13: deps
	tools/test-debian13

bench: deps
	tools/run-bench

fuzz: deps
	tools/run-fuzz $(SECONDS)

# The differential test of the extended layers, as long as asked, on every core.
soak: deps
	tools/run-soak $(SECONDS)

# The package as users build it (build-deb/: no tests, warnings not errors).
deb: deps
	cmake --preset build-deb >/dev/null
	cmake --build --preset build-deb
	cpack --preset build-deb

# The same program for 64-bit and 32-bit ARM (build-arm64/, build-armhf/),
# with Debian's cross compilers; its tests run under qemu-user.
arm64 armhf: deps
	tools/build-cross $@

deb-arm64 deb-armhf: deb-%: %
	cpack --preset build-$*

format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-style: deps
	tools/check-style

# Refuses while anything is mounted below the checkout (tools/clean).
clean:
	@tools/clean
