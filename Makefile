# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Every libFuzzer target of fuzz/ (one a fuzz_<name>.cpp, as fuzz/CMakeLists.txt
# builds them); fuzz-smoke and fuzz run them one after another.
FUZZ_TARGETS = $(sort $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp))))
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps build demo run test test-asan fuzz-build fuzz-smoke fuzz bench clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

demo: build
	cmake --build $(BUILD) --target demo-game -j$(JOBS)

run: demo
	$(BUILD)/apps/tallow $(BUILD)/demo-game

test: build test-asan fuzz-smoke
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The unit and end-to-end tests again, built with AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DTALLOW_SANITIZE=address,undefined -DTALLOW_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOW_FUZZ=ON \
	  -DTALLOW_BUILD_TESTS=OFF -DTALLOW_BUILD_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(FUZZ_TARGETS)

# Runs every target for $(1) seconds, one after another. New inputs go
# to a corpus folder in the build; the seeds in fuzz/corpus/ are only read.
# Messages the code under test writes to stderr are dropped (-close_fd_mask=2);
# libFuzzer and the sanitizers still report.
define run_fuzzers
	for f in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f; \
	  $(FUZZ_BUILD)/fuzz/$$f -max_total_time=$(1) -close_fd_mask=2 -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f || exit 1; \
	done
endef

# Each decoder's fuzz target for a few seconds: arbitrary bytes must never
# crash a decoder or make it read outside its buffers.
fuzz-smoke: fuzz-build
	$(call run_fuzzers,$(or $(FUZZ_SECONDS),15))

# The same targets for longer: FUZZ_SECONDS each (60 unless given).
fuzz: fuzz-build
	$(call run_fuzzers,$(or $(FUZZ_SECONDS),60))

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
