# biosrt: build, test and run from a fresh Debian 12 machine.
# `make run`, `make test` and `make fuzz` install whatever Debian packages they need first.

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
WEB_PAGES ?= $(WEB_BUILD)/pages
WEB_PORT ?= 8000
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := service key_script assets key_files page_address
FUZZ_TARGET ?= $(FUZZ_TARGETS)
SOAK_TICKS ?= 100000 1000000
STARTUP_RUNS ?= 100

# What building and running the demo needs; what the tests and benchmarks add, with the
# sources' layout check; what the fuzzer adds. x11-utils tells `make run` whether a display
# answers.
RUN_PACKAGES := cmake ninja-build g++ libpng-dev libgif-dev libsdl2-dev nlohmann-json3-dev x11-utils
FORMAT_PACKAGES := clang-format-14
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev pkg-config libx11-dev xvfb xauth \
                 xdotool x11-apps groff-base python3 $(FORMAT_PACKAGES)
FUZZ_PACKAGES := clang libclang-rt-14-dev
# What the pages' build and its tests add: emscripten with binaryen, node for the unit tests,
# Chromium for the pages.
WEB_PACKAGES := emscripten binaryen nodejs chromium

# Ninja shows its progress on one line in a terminal; elsewhere (a log, CI) it would print a
# line a file, so it is quiet there and only its errors show.
define ninja_build
	@quiet=""; [ -t 1 ] || { quiet="-- --quiet"; echo "building $(1)/"; }; \
	cmake --build $(1) -j $(JOBS) $(2) $$quiet
endef

# The project's own builds take every warning as an error; a user's build, with a compiler
# that may warn about more, does not.
WERROR := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
CONFIGURE := tools/configure.sh
CTEST_SUMMARY := tools/ctest_summary.sh
FORMAT_CHECK := tools/format_check.sh

.PHONY: all deps deps-run deps-test deps-fuzz deps-web build-demo build build-asan build-web web \
        serve-web test format-check release-check run bench fuzz soak measure-startup \
        measure-window measure-session clean

all: build

# Installs the missing packages of a list; apt's own output goes to a log, shown on failure.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  log=$${TMPDIR:-/tmp}/biosrt-apt.log; \
	  echo "installing:$$missing (apt-get's output in $$log)"; \
	  { $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; } >"$$log" 2>&1 \
	    || { tail -n 20 "$$log"; echo "installing failed; see $$log" >&2; exit 1; }; \
	fi
endef

deps: deps-test
deps-run:
	$(call install_missing,$(RUN_PACKAGES))
deps-test:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES))
deps-fuzz:
	$(call install_missing,$(RUN_PACKAGES) $(FUZZ_PACKAGES))
deps-web:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES))

# The demo, and the asset converter that the package installs beside it; a build folder made
# for the tests keeps them.
build-demo: deps-run
	@$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) '?-DBIOSRT_TESTS=OFF' \
	  '?-DBIOSRT_BENCH=OFF'
	$(call ninja_build,$(BUILD),--target biosrt-demo biosrt-assets)

build: deps-test
	@$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) -DBIOSRT_TESTS=ON \
	  -DBIOSRT_BENCH=ON
	$(call ninja_build,$(BUILD))

build-asan: deps-test
	@$(CONFIGURE) $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug $(WERROR) -DBIOSRT_SANITIZE=ON \
	  -DBIOSRT_TESTS=ON -DBIOSRT_BENCH=OFF
	$(call ninja_build,$(ASAN_BUILD))

# The library, the demo page and the web build's tests, built with emscripten. Debian's emcc
# needs node's modules from Debian's folder where another node comes first on PATH; emcmake's
# own test runner flag is one node 20 refuses, so node is named alone.
export NODE_PATH ?= /usr/share/nodejs
WEB_TESTS_SETTING ?= '?-DBIOSRT_TESTS=OFF'
build-web: deps-web
	@emcmake $(CONFIGURE) $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBIOSRT_BENCH=OFF \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node)" $(WEB_TESTS_SETTING) \
	  -DBIOSRT_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	$(call ninja_build,$(WEB_BUILD))

# The demo, examples/hello and examples/picture as pages in $(WEB_PAGES), with an index page;
# the native build's biosrt-assets converts the picture's assets.
web: build-web build-demo
	@tools/web_pages.sh $(WEB_BUILD) $(WEB_PAGES) $(BUILD)
	@echo "pages in $(WEB_PAGES)/ (make serve-web serves them)"

serve-web: web
	@echo "serving $(WEB_PAGES)/ on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_PAGES) $(WEB_PORT)

# One line a failing test and a summary for each build; CTest's whole output goes to a log.
# The web build's tests compare the pages with the native build's programs. Then the
# sources' layout, as format-check checks it.
test: build build-asan
	@$(MAKE) --no-print-directory build-web WEB_TESTS_SETTING=-DBIOSRT_TESTS=ON
	@$(CTEST_SUMMARY) $(BUILD) $(JOBS); first=$$?; \
	$(CTEST_SUMMARY) $(ASAN_BUILD) $(JOBS); second=$$?; \
	$(CTEST_SUMMARY) $(WEB_BUILD) $(JOBS); third=$$?; \
	$(FORMAT_CHECK); fourth=$$?; \
	[ $$first -eq 0 ] && [ $$second -eq 0 ] && [ $$third -eq 0 ] && [ $$fourth -eq 0 ]

# The C and C++ sources git tracks against .clang-format, with clang-format 14: one line a
# file laid out otherwise.
format-check:
	$(call install_missing,$(FORMAT_PACKAGES))
	@$(FORMAT_CHECK)

# A fresh Release build (-O3) with the default options, as a user builds a clone, its warnings
# errors: the optimiser warns of what the other builds never see. Built, not run.
release-check: deps-test
	rm -rf $(RELEASE_BUILD)
	@$(CONFIGURE) $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR)
	$(call ninja_build,$(RELEASE_BUILD))

# Without a usable display the demo runs headless for a fixed number of frames and leaves its
# last picture in a PNG; ARGS come last, so they can override these, and the message names the
# PNG the run really writes.
DEMO_PNG := $(BUILD)/demo.png
DEMO_HEADLESS := --headless --frames 600 --screen-png $(DEMO_PNG)

run: build-demo
	@if [ -n "$$WAYLAND_DISPLAY" ] || { [ -n "$$DISPLAY" ] && xdpyinfo >/dev/null 2>&1; }; then \
	  $(BUILD)/biosrt-demo $(ARGS); \
	else \
	  png=$(DEMO_PNG); next=""; \
	  for arg in $(ARGS); do \
	    case "$$next$$arg" in \
	      png:*) png=$${arg}; next="" ;; \
	      --screen-png=*) png=$${arg#--screen-png=} ;; \
	      --screen-png) next=png: ;; \
	    esac; \
	  done; \
	  echo "biosrt-demo: no display available, running headless (600 frames unless ARGS say otherwise); last picture in $$png" >&2; \
	  $(BUILD)/biosrt-demo $(DEMO_HEADLESS) $(ARGS); \
	fi

# All benchmarks, then the figures' own ones again on the renderer's baseline copies.
# BENCH_ARGS go to both (--benchmark_min_time=0.01 for a quick run).
bench: build
	$(BUILD)/bench/biosrt-bench $(BENCH_ARGS)
	BIOSRT_PORTABLE=1 $(BUILD)/bench/biosrt-bench --benchmark_filter='heaviest|memset|walking_layout0' \
	  $(BENCH_ARGS)

# The fuzz targets of FUZZ_TARGET (clang, libFuzzer, ASan, UBSan), each for FUZZ_SECONDS in
# one process, in turn. New inputs go to $(FUZZ_BUILD)/corpus/NAME, findings to
# $(FUZZ_BUILD)/findings/NAME-*; fuzz/corpus/NAME seeds it.
fuzz: deps-fuzz
	@for target in $(FUZZ_TARGET); do \
	  case " $(FUZZ_TARGETS) " in *" $$target "*) ;; \
	    *) echo "no fuzz target $$target; FUZZ_TARGET is one of: $(FUZZ_TARGETS)" >&2; exit 2 ;; \
	  esac; \
	done
	@$(CONFIGURE) $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DBIOSRT_FUZZ=ON -DBIOSRT_TESTS=OFF -DBIOSRT_BENCH=OFF
	$(call ninja_build,$(FUZZ_BUILD),--target $(FUZZ_TARGET:%=%_fuzzer))
	@mkdir -p $(FUZZ_BUILD)/findings
	@for target in $(FUZZ_TARGET); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  $(FUZZ_BUILD)/fuzz/$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$target- $(FUZZ_ARGS) \
	    $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

# The demo headless for each of SOAK_TICKS (100,000 and 1,000,000) ticks on one random key
# script: ticks per second against the refresh rate, and peak memory, which must not grow with
# the number of ticks.
soak: build-demo
	$(call install_missing,python3)
	python3 tools/soak.py --demo $(BUILD)/biosrt-demo --out $(BUILD)/soak --ticks $(SOAK_TICKS)

# The start-up of a headless run against a trivial C++ program linked with libstdc++ and libpng,
# the median of STARTUP_RUNS paired runs.
measure-startup: build-demo
	$(call install_missing,python3)
	python3 tools/measure_startup.py --demo $(BUILD)/biosrt-demo --out $(BUILD)/startup \
	  --runs $(STARTUP_RUNS)

# The demo in a window under Xvfb, idle and then with D held, alone and with the state viewer
# open: its CPU use of one core and the ticks per second it reaches; then the ticks per second
# of fast-forward (Tab held). Figures only, no part of `make test`. MEASURE_SECONDS (20) and
# MEASURE_TICKS (fast-forward's 1,000,000) shorten it.
MEASURE_WINDOW := tests/e2e/measure_window.sh $(BUILD)/biosrt-demo
measure-window: build-demo
	$(call install_missing,xvfb xauth xdotool x11-apps)
	@echo "window, idle:"; $(MEASURE_WINDOW)
	@echo "window, D held:"; MEASURE_HOLD=d $(MEASURE_WINDOW)
	@echo "state viewer open, idle:"; MEASURE_VIEWER=1 $(MEASURE_WINDOW)
	@echo "state viewer open, D held:"; MEASURE_VIEWER=1 MEASURE_HOLD=d $(MEASURE_WINDOW)
	@echo "fast-forward:"; MEASURE_FAST_FORWARD=1 $(MEASURE_WINDOW)

# A window session's replay of a one-hour session and its reload of a ten-minute one, with the
# demo's real program process; then F5 in the demo's window under Xvfb. Figures only.
measure-session: build
	$(call install_missing,xvfb xauth xdotool x11-apps)
	$(BUILD)/bench/biosrt-session-figures $(BUILD)/biosrt-demo
	tests/e2e/measure_reload.sh $(BUILD)/biosrt-demo

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
