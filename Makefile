# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
# One clang build with AddressSanitizer, UBSan and libFuzzer's coverage serves
# both the sanitizer run of the tests and the fuzz targets (a build of its
# own for each cost a third of `make test`). -O1 runs the tests several times
# faster than -O0 under the sanitizers; assertions stay on.
SAN_BUILD ?= build-san
# Every libFuzzer target of fuzz/ (one a fuzz_<name>.cpp, as fuzz/CMakeLists.txt
# builds them); fuzz-smoke and fuzz run them one after another.
FUZZ_TARGETS = $(sort $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp))))
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps build demo run test test-asan san-build fuzz-build fuzz-smoke fuzz bench clean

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

san-build: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DTALLOW_SANITIZE=address,undefined -DTALLOW_FUZZ=ON -DTALLOW_BUILD_BENCH=OFF
	cmake --build $(SAN_BUILD) -j$(JOBS)

# Leaks of system libraries that are not ours to fix (see the file).
LSAN_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan-suppressions.txt

# The unit and end-to-end tests again, built with AddressSanitizer and UBSan.
test-asan: san-build
	$(LSAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

fuzz-build: san-build

# Runs every target for $(1) seconds, $(JOBS) at a time. New inputs go to a
# corpus folder in the build; the seeds in fuzz/corpus/ are only read.
# Messages the code under test writes to stderr are dropped (-close_fd_mask=2);
# libFuzzer and the sanitizers still report, into a log per target whose end
# is shown (all of it when the target fails).
define run_fuzzers
	printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} sh -c '\
	  mkdir -p $(SAN_BUILD)/corpus/{} fuzz/corpus/{}; \
	  if $(LSAN_ENV) $(SAN_BUILD)/fuzz/{} -max_total_time=$(1) -close_fd_mask=2 -print_final_stats=1 \
	       $(SAN_BUILD)/corpus/{} fuzz/corpus/{} > $(SAN_BUILD)/fuzz-{}.log 2>&1; \
	  then echo "== {}: passed"; tail -n 4 $(SAN_BUILD)/fuzz-{}.log; \
	  else echo "== {}: FAILED"; cat $(SAN_BUILD)/fuzz-{}.log; exit 1; fi'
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
	rm -rf $(BUILD) $(SAN_BUILD)
