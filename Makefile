# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 15
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps build demo run test test-asan fuzz-smoke bench clean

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

# Each decoder's fuzz target for a few seconds: arbitrary bytes must never
# crash a decoder or make it read outside its buffers.
fuzz-smoke: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOW_FUZZ=ON \
	  -DTALLOW_BUILD_TESTS=OFF -DTALLOW_BUILD_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_packed_picture fuzz_wady fuzz_anim_entry fuzz_expression
	for f in fuzz_packed_picture fuzz_wady fuzz_anim_entry fuzz_expression; do \
	  $(FUZZ_BUILD)/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 || exit 1; \
	done

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
