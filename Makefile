# Everything a new machine needs: `make run` starts Zelvorin, `make test` runs the tests.
# `make test` builds Debug, with assertions, in $(BUILD); `make run` and `make bench` share one
# optimised build (Release) in $(RELEASE_BUILD).
BUILD ?= build
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The targets write their files many thousand times a second: in memory where there is room.
FUZZ_TMPDIR ?= $(shell [ -d /dev/shm ] && echo /dev/shm || echo /tmp)
FUZZ_TARGETS = csv_reader prefs_reader settings_reader
SANITIZE_BUILD ?= build-sanitize
LINT_BUILD ?= build-lint
# WERROR=ON (as CI sets it) turns the warnings of our own code into errors.
WERROR ?= OFF
# UNITY=ON (as CI sets it) builds the libraries from grouped sources: faster from scratch, but a
# change to one source recompiles its whole group, and a missing include can go unseen.
UNITY ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure configure-release build run test test-sanitize bench fuzz screenshots format format-check \
        resources clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DZELVORIN_WERROR=$(WERROR) \
	       -DZELVORIN_UNITY=$(UNITY) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

configure-release: deps
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZELVORIN_WERROR=$(WERROR) >/dev/null

run: configure-release
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target Zelvorin
	$(RELEASE_BUILD)/Zelvorin/bin/Zelvorin

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, each test
# program run whole; any undefined behaviour stops the program that meets it, and memory still
# held at exit fails it (leaks inside libraries we do not own are listed, with the reason, in
# .ci/lsan-suppressions.txt). It builds only what the suite runs: `make test` builds the
# benchmarks and the screenshot program, with the same warnings.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan-suppressions.txt \
               UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZELVORIN_SANITIZE=ON \
	       -DZELVORIN_WERROR=$(WERROR) -DZELVORIN_UNITY=$(UNITY) >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target zelvorin_tests
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure-release
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target zelvorin_benches
	@for b in $(RELEASE_BUILD)/bench/*_bench; do [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

# Runs each fuzz target for FUZZ_SECONDS on the committed seeds (fuzz/corpus/<target>) and what
# earlier runs found (kept in $(FUZZ_BUILD)/corpus). An input that breaks a property is left in
# $(FUZZ_BUILD) as crash-* and ends the run; it belongs as a row in the reader's ordinary test.
# A target runs in one process of one thread, so JOBS of them run at a time, each with a core.
fuzz:
	@scripts/install-deps fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target $(addprefix fuzz-run-,$(FUZZ_TARGETS))

fuzz-run-%:
	@mkdir -p $(FUZZ_BUILD)/corpus/$*
	@TMPDIR=$(FUZZ_TMPDIR) QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/fuzz_$* -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 \
	  $(FUZZ_BUILD)/corpus/$* fuzz/corpus/$* > $(FUZZ_BUILD)/$*.log 2>&1 \
	  || { tail -40 $(FUZZ_BUILD)/$*.log; exit 1; }
	@echo "fuzz_$*: $$(grep -E '^Done' $(FUZZ_BUILD)/$*.log)"

# clang-tidy with the checks in .clang-tidy over the program's sources and the support code every
# test runs on; any finding fails. It needs only the compile commands of a configured build, so it
# builds nothing. The test programs and benchmarks themselves would more than double its time;
# lint them with e.g. `make lint LINT_DIRS="tests bench"`.
LINT_DIRS ?= app entry_dialogs framework help login main_window maintenance resources tools \
             tests/support
.PHONY: lint
lint:
	@scripts/install-deps lint
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@scripts/lint $(LINT_BUILD) $(JOBS) $(LINT_DIRS)

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/zelvorin_screenshots $(BUILD)/screenshots
	@echo "Screenshots in $(BUILD)/screenshots"

# Rebuilds the pictures, the sound and the tips from their generator.
resources:
	@scripts/make-resources

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming each place, when a tracked source file is not formatted as `make format` leaves it.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(SANITIZE_BUILD)
	rm -rf $(LINT_BUILD)
