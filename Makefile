# Everything a new machine needs: `make run` starts Zelvorin, `make test` runs the tests.
BUILD ?= build
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench screenshots format resources clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Zelvorin/bin/Zelvorin

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target zelvorin_benches
	@for b in $(BENCH_BUILD)/bench/*_bench; do [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/zelvorin_screenshots $(BUILD)/screenshots
	@echo "Screenshots in $(BUILD)/screenshots"

# Rebuilds the pictures, the sound and the tips from their generator.
resources:
	@scripts/make-resources

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
