# make run: build and open the window.  make test: build and run every test, also under
# AddressSanitizer and UndefinedBehaviorSanitizer.  make bench: the benchmarks.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-sanitize
BENCHBUILD := build-bench

.PHONY: all deps build run test test-release test-sanitize bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/platform/window/kelp-orbit

test: test-release test-sanitize

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_SANITIZE=ON
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@for b in $(BENCHBUILD)/bench/bench-*; do echo "== $$b"; SDL_VIDEODRIVER=dummy $$b; done

clean:
	rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD)
