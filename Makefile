# Wandfire: `make run` builds everything and starts the game; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build run test bench soak clean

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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# make soak MINUTES=N: N minutes of random play under ASan/UBSan (its own build directory, build-soak).
MINUTES ?= 10
soak: build
	@bash tools/soak.sh $(BUILD) $(MINUTES) $(BUILD)-soak

clean:
	@rm -rf $(BUILD) $(BUILD)-soak
