# The two ways in: `make play` and `make test`. The rest are for developers.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

WEB ?= build-web

.PHONY: play test setup configure build asan bench check fuzz clean web serve-web web-test web-bench

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/stepwise

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

check: build
	./$(BUILD)/stepwise --check

asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTEPWISE_SANITIZE=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)

bench: configure
	@bash scripts/setup bench
	@cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*; do if [ -x "$$b" ] && [ -f "$$b" ]; then echo "== $$b"; "$$b" || exit 1; fi; done

# Each data reader's fuzzer for FUZZ_SECONDS (60) with clang and libFuzzer (installed if missing).
fuzz: setup
	@bash scripts/fuzz

# The browser build (build-web/site): Debian's emscripten, and the SDL family built from
# Debian's sources the first time (build-web/prefix, kept).
web:
	@WEB_PREFIX=$(abspath $(WEB))/prefix bash scripts/setup web
	@bash scripts/build-web $(WEB)

serve-web: web
	node web/serve.mjs $(WEB)/site

# The page in Debian's Chromium, driven by puppeteer-core.
web-test: web
	@bash scripts/web-node
	node web/test/run.mjs $(WEB)/site

web-bench: web build
	@bash scripts/web-node
	node web/bench.mjs $(WEB)/site $(BUILD)/stepwise

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz $(WEB)/game $(WEB)/site  # the wasm libraries stay
