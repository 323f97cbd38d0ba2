# Wandfire: `make run` builds everything and starts the game; `make test` builds and runs every test;
# `make web` builds the browser version and `make web-serve` serves it.
BUILD ?= build
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's emscripten runs its JavaScript tools with the system node, which finds node-acorn here.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all setup build run test bench clean web web-serve

all: build

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to open the game window on (DISPLAY is not set); run it from a desktop session" >&2; \
	  exit 1; fi
	@cd $(BUILD)/data && ../wandfire

test: build web
	@cd $(BUILD) && WANDFIRE_WEB_BUILD=$(abspath $(WEB_BUILD)) ctest --output-on-failure -j$(JOBS)

# The browser build (WebAssembly): the page, its script, the .wasm and the packed game data, which the
# native asset generator makes first.
web: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target gamedata
	@$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DWF_DATA_DIR=$(abspath $(BUILD))/data >/dev/null
	@$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# Serves the browser build on this machine only: open http://127.0.0.1:$(WEB_PORT)/ in a browser.
web-serve: web
	@echo "Wandfire in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	@rm -rf $(BUILD) $(WEB_BUILD)
