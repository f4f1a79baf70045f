# make run: build and open the window (its files go to run/, which git ignores).
# make test: build and run every test, also under
# AddressSanitizer and UndefinedBehaviorSanitizer, the web page in a headless browser, and
# each fuzzer for a short while.  make fuzz: build the fuzzers (clang) and run each for
# FUZZ_SECONDS.  make bench: the benchmarks.  make web: the web page in build-web/site;
# make serve-web serves it on 127.0.0.1.
# make install [PREFIX=/usr/local] [DESTDIR=]: install the build.  make package: a .deb of
# the build (CPack), in build/.
# Each target installs only the packages it needs (tools/install-deps.sh GROUP): make run
# what building and running need, make web what the page needs, make test everything the
# tests need; make deps every group. make build builds the tests too when the packages
# that compile them are there (TESTING=ON or OFF decides instead).
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-sanitize
SANCLANGBUILD := build-sanitize-clang
TSANBUILD := build-tsan
BENCHBUILD := build-bench
WEBBUILD := build-web
# Emscripten needs Debian's own Node.js modules, and its tools a plain Python.
WEBENV := NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
FUZZBUILD := build-fuzz
FUZZCOVBUILD := build-fuzz-coverage
FUZZ_SECONDS ?= 20
PREFIX ?= /usr/local
DESTDIR ?=

TESTING ?=

.PHONY: all deps deps-build deps-test-build deps-test deps-web deps-package deps-bench build run test test-release test-sanitize test-sanitize-clang test-tsan fuzz fuzz-coverage fuzz-coverage-long bench bench-web web serve-web web-test-deps install package clean

all: build

deps:
	@tools/install-deps.sh test bench

deps-build deps-test-build deps-test deps-web deps-package deps-bench:
	@tools/install-deps.sh $(@:deps-%=%)

build: deps-build
	@testing=$(TESTING); \
	if [ -z "$$testing" ]; then \
	  if missing=$$(tools/install-deps.sh --missing test-build); then testing=ON; else testing=OFF; \
	    echo "make build: the tests are not built without $$missing (make test installs them)"; fi; \
	fi; \
	echo cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_WERROR=ON -DBUILD_TESTING=$$testing; \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_WERROR=ON -DBUILD_TESTING=$$testing
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/hosts/window/kelp-orbit --dir run

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: deps-package build
	cd $(BUILD) && cpack -G DEB

test: test-release test-sanitize test-sanitize-clang test-tsan fuzz

# The release build also runs the web page's browser tests, against the site make web built.
test-release: TESTING = ON
test-release: deps-test build web web-test-deps
	cmake -S . -B $(BUILD) -DKELP_WEB_SITE=$(CURDIR)/$(WEBBUILD)/site
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps-test
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_SANITIZE=ON -DKELP_WERROR=ON
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

# The renderer's tests built by clang under its sanitizers, which also check every float
# converted to an integer (GCC's do not).
test-sanitize-clang: deps-test
	cmake -S . -B $(SANCLANGBUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_SANITIZE=ON \
	  -DKELP_WERROR=ON
	cmake --build $(SANCLANGBUILD) -j $(JOBS) --target kelp_tests kelp-orbit-render kelp-orbit-replay
	cd $(SANCLANGBUILD) && ctest --output-on-failure -j $(JOBS) -R '^(Render|Deep|ViewFile|Decimal|Mapping)'

# The renderer's pictures made at once, under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(TSANBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_TSAN=ON -DKELP_WERROR=ON
	cmake --build $(TSANBUILD) -j $(JOBS) --target kelp_tsan_tests
	cd $(TSANBUILD) && ctest --output-on-failure -j $(JOBS) -L tsan

# Builds every program, not the fuzzers alone, so that this is also the build that shows them
# all built by clang; then runs each fuzzer for FUZZ_SECONDS.
fuzz: deps-test
	cmake -S . -B $(FUZZBUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_FUZZ=ON -DKELP_WERROR=ON \
	  -DKELP_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZBUILD) -j $(JOBS)
	cd $(FUZZBUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# The line coverage each fuzzer reaches with its seeds, from a build with clang's coverage
# mapping; tests/fuzz/coverage.sh also takes the corpus of a long run.
fuzz-coverage: deps-test
	cmake -S . -B $(FUZZCOVBUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate
	cmake --build $(FUZZCOVBUILD) -j $(JOBS) --target fuzzers
	@for t in paramfile replay render viewfile palette movie deep colours; do echo "== fuzz-$$t"; tests/fuzz/coverage.sh $(FUZZCOVBUILD) $$t; done

# The same after each fuzzer has run FUZZ_LONG_SECONDS (600 unless told) on one core, three at
# a time: what a long run reaches.
FUZZ_LONG_SECONDS ?= 600
fuzz-coverage-long: fuzz-coverage
	cmake -S . -B $(FUZZBUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELP_FUZZ=ON -DKELP_WERROR=ON \
	  -DKELP_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzzers
	tests/fuzz/long-coverage.sh $(FUZZBUILD) $(FUZZCOVBUILD) $(FUZZ_LONG_SECONDS)

bench: deps-bench
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@for b in $(BENCHBUILD)/bench/bench-*; do echo "== $$b"; SDL_VIDEODRIVER=dummy $$b; done
	$(MAKE) bench-web

# The worst-case plot in the browser beside the same plot in the window, in one run.
bench-web: deps-bench web web-test-deps
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCHBUILD) -j $(JOBS) --target bench-window bench-explore kelp-orbit-render
	node tests/web/bench.mjs --site $(WEBBUILD)/site --bench-site $(WEBBUILD)/bench-site --native $(BENCHBUILD)/bench/bench-window \
	  --render $(BENCHBUILD)/render/kelp-orbit-render --explore $(BENCHBUILD)/bench/bench-explore

web: deps-web
	$(WEBENV) emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release -DKELP_WERROR=ON
	$(WEBENV) cmake --build $(WEBBUILD) -j $(JOBS)

serve-web: web
	node hosts/web/serve.mjs $(WEBBUILD)/site

# The browser tests' DevTools client, exactly as the lock file gives it.
web-test-deps: tests/web/node_modules/.package-lock.json

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

clean:
	rm -rf $(BUILD) $(SANBUILD) $(SANCLANGBUILD) $(TSANBUILD) $(BENCHBUILD) $(WEBBUILD) $(FUZZBUILD) $(FUZZCOVBUILD)
