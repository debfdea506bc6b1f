# Convenience targets over CMake. `make test` builds everything and runs every
# test (the benchmarks once each, briefly, and the installed package from a
# consumer project), then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (a Debug build, optimised at -O1).
JOBS ?= $(shell nproc)

.PHONY: all build test test-plain test-sanitize sample clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFCLIB_WERROR=ON
	cmake --build build -j$(JOBS)

test-plain: build
	cd build && ctest --output-on-failure -j$(JOBS)

test-sanitize:
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DFCLIB_SANITIZE=ON -DFCLIB_WERROR=ON
	cmake --build build-san -j$(JOBS)
	cd build-san && ctest --output-on-failure -j$(JOBS)

test: test-plain test-sanitize

# Runs the tool on the sample in a fresh copy (build/sample), with the copy's
# corpus as $SWB, and shows the three files it writes.
sample:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j$(JOBS) --target drel_util
	rm -rf build/sample && cp -r sample build/sample
	cd build/sample && SWB=$$PWD/corpus ../drel_util
	cd build/sample && for f in vakt_truth.text drel_score.text vakt_output.text; do \
	  echo "== $$f"; cat $$f; done

clean:
	rm -rf build build-san
