# biosrt: build, test and run from a fresh Debian 12 machine.
# `make run` and `make test` install whatever Debian packages are missing first.

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PACKAGES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
            libsdl2-dev libx11-dev xvfb xauth xdotool x11-utils x11-apps clang libclang-rt-14-dev \
            python3
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps build build-asan test run bench fuzz soak clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBIOSRT_SANITIZE=ON -DBIOSRT_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Without a usable display the demo runs headless for a fixed number of frames and leaves its
# last picture in a PNG; ARGS come last, so they can override these.
DEMO_HEADLESS := --headless --frames 600 --screen-png $(BUILD)/demo.png

run: build
	@if [ -n "$$WAYLAND_DISPLAY" ] || { [ -n "$$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; }; then \
	  $(BUILD)/biosrt-demo $(ARGS); \
	else \
	  echo "biosrt-demo: no display available, running headless (600 frames unless ARGS say otherwise); last picture in $(BUILD)/demo.png" >&2; \
	  $(BUILD)/biosrt-demo $(DEMO_HEADLESS) $(ARGS); \
	fi

bench: build
	$(BUILD)/bench/biosrt-bench

# The service fuzzer (clang, libFuzzer, ASan, UBSan) for FUZZ_SECONDS in one process. New
# inputs go to $(FUZZ_BUILD)/corpus, findings to $(FUZZ_BUILD)/findings; fuzz/corpus seeds it.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DBIOSRT_FUZZ=ON -DBIOSRT_TESTS=OFF -DBIOSRT_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target service_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	$(FUZZ_BUILD)/fuzz/service_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_ARGS) $(FUZZ_BUILD)/corpus fuzz/corpus

# The demo headless for 100,000 and 1,000,000 ticks on one random key script: ticks per second
# against the refresh rate, and peak memory, which must not grow with the number of ticks.
soak: build
	python3 tools/soak.py --demo $(BUILD)/biosrt-demo --out $(BUILD)/soak

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
