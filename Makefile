# Wandfire: `make run` builds the game and starts it; `make test` builds everything and runs every
# test; `make web` builds the browser version and `make web-serve` serves it; `make board` starts the
# score board server. Each target installs only the Debian packages its job needs (tools/setup.sh
# names the lists).
BUILD ?= build
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's emscripten runs its JavaScript tools with the system node, which finds node-acorn here.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

PREFIX ?= /usr/local

.PHONY: all setup setup-test setup-board game build run test bench soak clean install uninstall package package-check \
  check-setup configure refresh-replays bench-render bench-peers web web-serve board bench-board

all: build

# What building and playing the game needs.
setup:
	@bash tools/setup.sh run

# All that make test needs besides.
setup-test:
	@bash tools/setup.sh test

# What the score board server needs besides.
setup-board:
	@bash tools/setup.sh board

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

# The game, its data and its English texts: no tests.
game: setup
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j$(JOBS) --target wandfire gamedata catalogue

# Everything: the game, the tests, the tools and the benchmarks.
build: setup-test
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j$(JOBS)

# Asks for a display before installing or building anything.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it from a desktop session" >&2; \
	  exit 1; fi
	@$(MAKE) --no-print-directory game
	@cd $(BUILD)/data && ../wandfire

# Every test, with the Debian package built once from the tree and its contents checked. The tests
# write only into a temporary folder of their own, which must be empty again at the end. Others may
# pass through it (not list it): the board's database server runs as a user of its own.
test: build web package
	@scratch="$$(mktemp -d)"; chmod 711 "$$scratch"; \
	  cd $(BUILD) && TMPDIR="$$scratch" WANDFIRE_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  WANDFIRE_DEB="$$(ls $(abspath $(BUILD))/wandfire_*.deb | tail -n 1)" ctest --output-on-failure -j$(JOBS); \
	  status=$$?; \
	  left="$$(find "$$scratch" -mindepth 1 -maxdepth 1 -printf '  %f\n')"; rm -rf "$$scratch"; \
	  if [ -n "$$left" ]; then echo "make test: the tests left these in the temporary folder:"; echo "$$left"; exit 1; fi; \
	  exit $$status

# The browser build (WebAssembly): the page, its script, the .wasm and the packed game data, which the
# native asset generator makes first.
web:
	@bash tools/setup.sh web
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j$(JOBS) --target gamedata catalogue
	@$(EMSDK_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DWF_DATA_DIR=$(abspath $(BUILD))/data >/dev/null
	@$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# Serves the browser build on this machine only: open http://127.0.0.1:$(WEB_PORT)/ in a browser.
web-serve: web
	@echo "Wandfire in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The score board: builds the board server and the headless runner it verifies with, then serves
# http://$(BOARD_LISTEN)/ with SQLite in $(BUILD)/board/ (Ctrl-C stops it). The browser game is
# served under /play/ when `make web` has built it.
BOARD_LISTEN ?= 127.0.0.1:8080
board: setup-board
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target wandfire-board wandfire-headless gamedata catalogue
	@echo "Wandfire score board: http://$(BOARD_LISTEN)/ (Ctrl-C stops the server)"
	@$(BUILD)/board/wandfire-board --listen $(BOARD_LISTEN) --db $(abspath $(BUILD))/board/board.db \
	  --scratch $(abspath $(BUILD))/board/scratch $(if $(wildcard $(WEB_BUILD)/index.html),--play $(abspath $(WEB_BUILD)))

# The board's benchmarks: verification speed, GET /api/board under load with 100,000 runs in SQLite
# and in PostgreSQL, and a burst of 1,000 submissions (all on loopback, bounded, about 20 minutes).
bench-board: setup-board
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target wandfire-board wandfire-headless board_fill gamedata catalogue
	@python3 board/bench/bench_board.py $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The game, its data, desktop entry, icons, metadata and manual page under PREFIX (sudo for /usr/local).
install: game
	@cmake --build $(BUILD) -j$(JOBS) --target distfiles
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes the files of the last `make install`, as listed in its manifest.
uninstall:
	@cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P dist/uninstall.cmake

# The Debian package, built in its own tree for /usr (the game in /usr/games): $(BUILD)/wandfire_*.deb.
package:
	@bash tools/setup.sh package
	@cmake -S . -B $(BUILD)/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(BUILD)/deb -j$(JOBS) --target wandfire gamedata catalogue distfiles
	@cd $(BUILD)/deb && cpack -G DEB >/dev/null
	@cp $(BUILD)/deb/wandfire_*.deb $(BUILD)/
	@ls $(BUILD)/wandfire_*.deb

# Installs the package on this machine with apt, starts the game from its menu entry under Xvfb, and
# purges it again. It changes the system, so it is not part of `make test`.
package-check: package
	@bash tools/package_check.sh $(BUILD)

# Proves tools/setup.sh's lists in a fresh Debian 12 made with debootstrap (root, a few GB and the
# Debian mirror; about 30 minutes): `setup.sh run` alone builds the game and starts it to the title,
# and installs nothing of the other lists. CHECK_SETUP_TEST=1 also runs all of make test in it,
# timed. Nothing of this machine changes but the debootstrap package.
check-setup:
	@bash tools/setup.sh check
	@bash tools/check_setup.sh

# Re-records the regression replays in tests/replays/ (only after a deliberate change of play).
refresh-replays: setup-test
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
