# Two commands matter: `make demo` and `make test` (see README.md).
JOBS ?= $(shell nproc)
BUILD_TEST := build/asan
BUILD_REL := build/release

export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps test build-test bench build-release demo demo-editor clean format

all: build-release

deps:
	@scripts/install-deps

$(BUILD_TEST)/build.ninja:
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYREND_SANITIZE=ON -DSKYREND_TESTS=ON

build-test: deps $(BUILD_TEST)/build.ninja
	cmake --build $(BUILD_TEST) -j $(JOBS)

test: build-test
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS) --timeout 600

$(BUILD_REL)/build.ninja:
	cmake -S . -B $(BUILD_REL) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF -DSKYREND_BENCH=ON

build-release: deps $(BUILD_REL)/build.ninja
	cmake --build $(BUILD_REL) -j $(JOBS)

bench: build-release
	@set -e; for b in $(BUILD_REL)/bench/bench_*; do echo "== $$b"; $$b; done

demo: build-release
	scripts/demo $(BUILD_REL)

demo-editor: build-release
	scripts/demo-editor $(BUILD_REL)

format:
	find platform shell simlink gaugelib panel displays performance planning fms setup input editor apps tools tests bench \
	  -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf build
