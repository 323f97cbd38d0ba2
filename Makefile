# Wandfire: `make run` builds everything and starts the game; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build run test bench bench-render clean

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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The real game unpaced under Xvfb with software GL on the stored replays: one table of frame costs.
bench-render: build
	@bash tools/bench_render.sh $(BUILD)

clean:
	@rm -rf $(BUILD)
