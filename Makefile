# The set-up commands: `make run` and `make test`. Each installs the Debian
# packages that are missing for what it does (tools/install-deps with the
# lists of tools/packages/), builds in build/ and then opens the window or
# runs every test. Each tree is a preset of CMakePresets.json, configured
# again on every use so that a changed flag takes effect.
.PHONY: all deps configure-build build run test bench fuzz deb format soak arm64 armhf deb-arm64 deb-armhf check-style clean test-debian13

all: build

install = @tools/install-deps

# Every package that any target here may need.
deps:
	$(install) build test style arm bench assets debian13

# build/ holds the tests once the packages they need are installed (make test
# installs them); until then it builds the programs alone.
configure-build:
	$(install) build
	@if tools/install-deps --missing test >/dev/null; then tests=ON; else tests=OFF; \
	  echo "build/ without its tests, whose packages are missing (make test installs them)"; fi; \
	cmake --preset build -DCHARGEUR_TESTS=$$tests >/dev/null

build: configure-build
	cmake --build --preset build

run: configure-build
	cmake --build --preset build --target chargeur-accus chargeur-lot
	./build/chargeur-accus

test:
	$(install) build test style arm
	tools/run-tests

# `make test` again inside a Debian 13 root kept in build-debian13/ (made,
# downloaded, on the first run only), from a copy of this checkout.
test-debian13:
	$(install) debian13
	tools/test-debian13

bench:
	$(install) build test bench
	tools/run-bench

fuzz:
	$(install) build test
	tools/run-fuzz $(SECONDS)

# The differential test of the extended layers, as long as asked, on every core.
soak:
	$(install) build test
	tools/run-soak $(SECONDS)

# The package as users build it (build-deb/: no tests, warnings not errors).
deb:
	$(install) build
	cmake --preset build-deb >/dev/null
	cmake --build --preset build-deb
	cpack --preset build-deb

# The same program for 64-bit and 32-bit ARM (build-arm64/, build-armhf/),
# with Debian's cross compilers; its tests run under qemu-user.
arm64 armhf:
	$(install) build test arm
	tools/build-cross $@

deb-arm64 deb-armhf: deb-%: %
	cpack --preset build-$*

format:
	$(install) style
	tools/source-files cpp | xargs -r -d '\n' clang-format -i
	tools/source-files python | xargs -r -d '\n' black --quiet

check-style:
	$(install) style
	tools/check-style

# Refuses while anything is mounted below the checkout (tools/clean).
clean:
	@tools/clean
