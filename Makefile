# Two commands matter: `make demo` and `make test` (see README.md).
JOBS ?= $(shell nproc)
BUILD_TEST := build/asan
BUILD_REL := build/release
BUILD_FUZZ := build/fuzz
# make fuzz: seconds per target, and the targets (all when empty).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_CXXFLAGS := -O1

# The test build's sanitizer options (and scripts/lsan.supp) are compiled into its programs
# (cmake/SanitizerDefaults.cpp.in), so ctest or a test program started by hand runs as here.
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps test build-test bench build-release demo demo-editor clean format fuzz build-fuzz

all: build-release

deps:
	@scripts/install-deps

# Line tables only (-g1): sanitizer reports keep their file and line, and a clean build of the
# test configuration takes a third less time; configure with -g by hand to debug with locals.
# The test configuration treats every warning as an error, and compiles the libraries in unity
# batches (cmake/Skyrend.cmake): a clean build on two cores fits the CI's time.
$(BUILD_TEST)/build.ninja:
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYREND_SANITIZE=ON -DSKYREND_TESTS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DSKYREND_UNITY=ON

build-test: deps $(BUILD_TEST)/build.ninja
	cmake --build $(BUILD_TEST) -j $(JOBS)

# Each test program's own limit is the same TIMEOUT (cmake/Skyrend.cmake); --timeout covers a
# test that sets none. First, clang reads every source the test build compiles (syntax only,
# about two minutes on two cores): the fuzz targets are built with clang, which refuses some of
# what GCC takes.
TEST_TIMEOUT := 600
test: build-test
	scripts/clang-syntax $(BUILD_TEST) $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

$(BUILD_REL)/build.ninja:
	cmake -S . -B $(BUILD_REL) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF -DSKYREND_BENCH=ON

build-release: deps $(BUILD_REL)/build.ninja
	cmake --build $(BUILD_REL) -j $(JOBS)

bench: build-release
	@set -e; for b in $(BUILD_REL)/bench/bench_*; do echo "== $$b"; $$b; done

# The fuzz targets, built with clang and libFuzzer in a folder of their own (see fuzz/README.md).
$(BUILD_FUZZ)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS="$(FUZZ_CXXFLAGS)" -DSKYREND_FUZZ=ON -DSKYREND_TESTS=OFF

build-fuzz: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: build-fuzz
	fuzz/run $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

demo: build-release
	scripts/demo $(BUILD_REL)

demo-editor: build-release
	scripts/demo-editor $(BUILD_REL)

format:
	find platform shell simlink gaugelib panel displays performance planning fms setup input editor apps tools tests bench \
	  -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf build
