# Wandfire: `make run` builds everything and starts the game; `make test` builds and runs every test;
# `make web` builds the browser version and `make web-serve` serves it.
BUILD ?= build
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's emscripten runs its JavaScript tools with the system node, which finds node-acorn here.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

PREFIX ?= /usr/local

.PHONY: all setup build run test bench soak clean install uninstall package package-check refresh-replays bench-render bench-peers web web-serve

all: build

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it from a desktop session" >&2; \
	  exit 1; fi
	@cd $(BUILD)/data && ../wandfire

test: build web
	@cd $(BUILD) && WANDFIRE_WEB_BUILD=$(abspath $(WEB_BUILD)) ctest --output-on-failure -j$(JOBS)

# The browser build (WebAssembly): the page, its script, the .wasm and the packed game data, which the
# native asset generator makes first.
web: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target gamedata catalogue
	@$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DWF_DATA_DIR=$(abspath $(BUILD))/data >/dev/null
	@$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# Serves the browser build on this machine only: open http://127.0.0.1:$(WEB_PORT)/ in a browser.
web-serve: web
	@echo "Wandfire in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The game, its data, desktop entry, icons, metadata and manual page under PREFIX (sudo for /usr/local).
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes the files of the last `make install`, as listed in its manifest.
uninstall:
	@cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P dist/uninstall.cmake

# The Debian package, built in its own tree for /usr (the game in /usr/games): $(BUILD)/wandfire_*.deb.
package: setup
	@cmake -S . -B $(BUILD)/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(BUILD)/deb -j$(JOBS) --target wandfire gamedata distfiles
	@cd $(BUILD)/deb && cpack -G DEB >/dev/null
	@cp $(BUILD)/deb/wandfire_*.deb $(BUILD)/
	@ls $(BUILD)/wandfire_*.deb

# Installs the package on this machine with apt, starts the game from its menu entry under Xvfb, and
# purges it again. It changes the system, so it is not part of `make test`.
package-check: package
	@bash tools/package_check.sh $(BUILD)
# Re-records the regression replays in tests/replays/ (only after a deliberate change of play).
refresh-replays: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@BUILD=$(abspath $(BUILD)) bash tools/refresh_replays.sh

# make soak MINUTES=N: N minutes of random play under ASan/UBSan (its own build directory, build-soak).
MINUTES ?= 10
soak: build
	@bash tools/soak.sh $(BUILD) $(MINUTES) $(BUILD)-soak

# The real game unpaced under Xvfb with software GL on the stored replays: one table of frame costs.
bench-render: build
	@bash tools/bench_render.sh $(BUILD)

# The game beside Debian's Chromium B.S.U. and rRootage, paced, under Xvfb with software GL (it
# installs the two games with apt when they are missing): CPU per frame, per pixel, peak memory.
bench-peers: build
	@command -v /usr/games/chromium-bsu >/dev/null && command -v /usr/games/rrootage >/dev/null || \
	  $$( [ "$$(id -u)" -ne 0 ] && echo sudo ) apt-get install -y -qq chromium-bsu rrootage >/dev/null
	@bash tools/bench_peers.sh $(BUILD)

clean:
	@rm -rf $(BUILD) $(BUILD)-soak $(WEB_BUILD)
