# Convenience targets over CMake. `make test` builds everything and runs every
# test, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)

.PHONY: all build test test-plain test-sanitize clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j$(JOBS)

test-plain: build
	cd build && ctest --output-on-failure -j$(JOBS)

test-sanitize:
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DFCLIB_SANITIZE=ON
	cmake --build build-san -j$(JOBS)
	cd build-san && ctest --output-on-failure -j$(JOBS)

test: test-plain test-sanitize

clean:
	rm -rf build build-san
