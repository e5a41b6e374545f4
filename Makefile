# Marlowick: `make play` to play, `make test` to run every test.
# Each target installs missing Debian packages first (tools/install-deps.sh).

BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
PLAY_BUILD    ?= build-play
FUZZ_BUILD    ?= build-fuzz
WEB_BUILD     ?= build-web
WEB_CACHE     ?= $(or $(MARLOWICK_WEB_CACHE),$(HOME)/.cache/marlowick-web)
WEB_PORT      ?= 8701
BUILD_TYPE    ?= Debug
FUZZ_SECONDS  ?= 20
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS   ?=

GAME := $(BUILD)/app/marlowick
PLAY_GAME := $(PLAY_BUILD)/app/marlowick

.PHONY: all deps configure build play test asan bench fuzz web web-deps web-serve web-test web-bench clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DMARLOWICK_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# With a display: the game window. Without one: the headless demo, a bot playing a level,
# ending with one line of how it went (the engine log goes to the log file). An optimised
# build in a folder of its own, so playing never waits on the test build or slows with it.
play: deps
	cmake -S . -B $(PLAY_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(PLAY_BUILD) -j $(JOBS) --target marlowick
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "No display found: running the headless demo (a bot plays level 4)."; \
	  $(PLAY_GAME) --headless --scene 4 --bot --summary; \
	else \
	  $(PLAY_GAME); \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ -x $(GAME) ]; then \
	  $(GAME) --check-scenes; \
	else \
	  echo "marlowick is not built yet: scene check skipped"; \
	fi

asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARLOWICK_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The table pins itself to one processor: MW_BENCH_CPU=N, or the one it starts on
# (e.g. `taskset -c 2-14 make bench`).
bench: deps
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target benchmarks
	$(RELEASE_BUILD)/bench/marlowick_bench

# Each fuzz target runs FUZZ_SECONDS from its seeds (tests/fuzz/corpus/NAME; the scene
# target also from the real scenes and prefabs in scenes/); findings go
# to $(FUZZ_BUILD)/findings/. Inputs up to 256 KB, so deeply nested seeds fit.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARLOWICK_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@mkdir -p $(FUZZ_BUILD)/findings
	@for f in $(FUZZ_BUILD)/tests/fuzz/*_fuzz; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  work=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$work; \
	  seeds=tests/fuzz/corpus/$$name; [ -d $$seeds ] || seeds=; \
	  if [ $$name = scene_fuzz ]; then seeds="$$seeds scenes"; fi; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$name- $$work $$seeds || exit 1; \
	done

# The game in the browser: $(WEB_BUILD)/page holds index.html, .js, .wasm and .data. SDL2, Bullet and
# ImGui are built once from Debian's source packages into $(WEB_CACHE) (outside the clone).
web-deps:
	@tools/web/install-deps.sh
	@tools/web/build-deps.sh $(WEB_CACHE)

web: web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DMARLOWICK_WERROR=ON -DMARLOWICK_WEB_PREFIX=$(WEB_CACHE)/prefix $(CMAKE_FLAGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: $(WEB_BUILD)/page (make web-serve to open it)"

web-serve:
	@[ -f $(WEB_BUILD)/page/index.html ] || { echo "no web build yet: make web"; exit 1; }
	node web/serve.mjs $(WEB_BUILD)/page $(WEB_PORT)

# In headless Chromium: the menu, the shop, level 4 won by its bot and kept over a reload, the
# touch pads on a phone-sized page, two tabs; then the engine tests under node.
web-test: web
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	node web/test/browser_test.mjs $(WEB_BUILD)/page
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The page's figures in headless Chromium: download size, time to the first frame, level 4's fps.
web-bench: web
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	node web/test/measure.mjs $(WEB_BUILD)/page

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(PLAY_BUILD) $(WEB_BUILD)
