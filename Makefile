# make run   installs what is missing, builds and starts the game in data/ (PRESET=asan: the game
#            built with AddressSanitizer and UBSan)
# make test  installs what is missing, builds and runs every test (PRESET=ci: with warnings as
#            errors, as CI builds)
# make test-asan  the same tests again, built with AddressSanitizer and UBSan (build-asan/;
#            ASAN_PRESET=asan-ci: with warnings as errors)
# make format-check  checks that every C++ file is as clang-format 14 formats it
# make fuzz  builds the fuzz targets with clang and runs each for FUZZ_TIME seconds
# make pictures  builds the painter and repaints the eight pictures into assets/, with the web
#            page's icon at 192 and 512 pixels
# make package   builds the Debian package build/kelvarn_<version>_<arch>.deb
# make screenshots  plays the built game under Xvfb with real keys and clicks, checks each screen
#                and saves it into docs/screenshots/
# make check-fresh  runs `make test` in a clean clone inside a fresh Debian 12 root (apt, git and
#             make only) as root; AS=user runs it as a user with sudo (needs root; about seven minutes)
# make check-fresh-configure  the cheap half, which CI runs: the fresh root installs the packages
#             and configures the default preset (one to two minutes)
# make web   builds the game as a web page into build-web/ (Debian's emscripten; the CMake tree
#            is build-emscripten/); make serve-web serves it on http://127.0.0.1:8000/;
#            make screenshots-web plays a whole game in chromium, Firefox and WebKit into
#            docs/screenshots/web/ENGINE/, and one by touch on a phone into docs/screenshots/phone/
# make bench  builds the benchmarks and runs them (BENCH="step read" runs only those; BENCH=web
#            the web page's, in chromium, Firefox and WebKit), each
#             figure against a baseline measured in the same run; see docs/PERFORMANCE.md
# make bench-smoke  builds the benchmarks in PRESET's folder and runs each briefly, so that a
#             benchmark that no longer runs fails (CI runs it; about a minute)
PRESET ?= default
# A preset's build folder (CMakePresets.json): build/ for the default, build-PRESET/ for the others.
BUILD  := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
ASAN_PRESET ?= asan
CMAKE_FLAGS ?=

.PHONY: web serve-web screenshots-web run test test-asan build deps configure clean format format-check \
  clang-format-version fuzz pictures package screenshots bench bench-smoke check-fresh \
  check-fresh-configure

# Leaks are reported, and the first report of either sanitizer stops the test with its stack.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A sanitized game on the desktop also meets the system libraries' own leaks, known and listed.
RUN_ENV := $(if $(filter asan%,$(PRESET)),$(SANITIZER_ENV) \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/e2e/lsan.supp:print_suppressions=0)

run: build
	cd data && $(RUN_ENV) ../$(BUILD)/P_Kelvarn

test: build
	ctest --preset $(PRESET) -j2

test-asan: deps
	cmake --preset $(ASAN_PRESET) $(CMAKE_FLAGS)
	cmake --build --preset $(ASAN_PRESET) -j2
	$(SANITIZER_ENV) ctest --preset $(ASAN_PRESET) -j2

build: configure
	cmake --build --preset $(PRESET)

configure: deps
	cmake --preset $(PRESET) $(CMAKE_FLAGS)

# The page's icons are brought down to 256 colours (pngquant): a third of their size, for a first
# visit that fetches them.
pictures: configure
	@command -v pngquant >/dev/null || { echo "make pictures needs pngquant (apt-get install pngquant)"; exit 1; }
	cmake --build --preset $(PRESET) --target kelvarn-painter
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/painter/kelvarn-painter assets
	for size in 192 512; do \
	  QT_QPA_PLATFORM=offscreen $(BUILD)/tools/painter/kelvarn-painter --icon $$size assets/icon-$$size.png && \
	  pngquant --force --speed 1 --strip --output assets/icon-$$size.png assets/icon-$$size.png || exit 1; \
	done

package: build
	@bash scripts/install-deps.sh package
	cmake --build --preset $(PRESET) --target package

screenshots:
	@bash scripts/install-deps.sh screenshots
	cmake --preset $(PRESET) $(CMAKE_FLAGS)
	cmake --build --preset $(PRESET) --target P_Kelvarn
	bash scripts/screenshots.sh $(BUILD)/P_Kelvarn

deps:
	@bash scripts/install-deps.sh

# Debian's emscripten finds its JavaScript modules in Debian's node folder, also where the node
# on PATH is another one.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8000

web: deps
	$(WEB_ENV) cmake --preset web $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build --preset web -j2

# The whole game in the page, in each engine; its screens go into docs/screenshots/web/ENGINE/.
# Chromium's come first: the other engines' are compared with them.
ENGINES ?= chromium firefox webkit
screenshots-web: web
	cmake --build --preset $(PRESET) --target kelvarn-script
	for engine in $(ENGINES); do \
	  $(WEB_ENV) KELVARN_ENGINE=$$engine node tests/web/whole_game.js build-web \
	    $(BUILD)/tools/script/kelvarn-script data docs/screenshots/web/$$engine || exit 1; \
	done
	$(WEB_ENV) node tests/web/touch_game.js build-web docs/screenshots/phone

serve-web: web
	@echo "Kelvarn is on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	cd build-web && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The benchmarks are built with the default preset (optimised), whatever PRESET says.
BENCH ?=
bench: deps
	@command -v xvfb-run >/dev/null || { echo "make bench needs xvfb-run (apt-get install xvfb)"; exit 1; }
	cmake --preset default $(CMAKE_FLAGS)
	cmake --build --preset default --target benchmarks
	$(if $(filter web,$(BENCH)),$(MAKE) web && cmake --build --preset default --target P_Kelvarn)
	sh bench/run.sh build/bench $(BENCH)

# Every benchmark briefly, in the folder of PRESET (CI's own build): its figures mean nothing.
bench-smoke: configure
	@command -v xvfb-run >/dev/null || { echo "make bench-smoke needs xvfb-run (apt-get install xvfb)"; exit 1; }
	cmake --build --preset $(PRESET) --target benchmarks
	sh bench/run.sh --smoke $(BUILD)/bench $(BENCH)

# A fresh Debian 12 proves that the README's commands install everything they need.
AS ?= root
check-fresh:
	bash scripts/fresh-debian.sh $(if $(filter user,$(AS)),--user) "make test"

check-fresh-configure:
	bash scripts/fresh-debian.sh "bash scripts/install-deps.sh && cmake --preset default"

# The C++ files are formatted by Debian 12's clang-format, major version 14 (.clang-format);
# another major version formats some constructs otherwise.
CLANG_FORMAT ?= clang-format
CLANG_FORMAT_MAJOR := 14

clang-format-version:
	@bash scripts/install-deps.sh format
	@$(CLANG_FORMAT) --version | grep -q " version $(CLANG_FORMAT_MAJOR)\." || { \
	  echo "$(CLANG_FORMAT) is not clang-format $(CLANG_FORMAT_MAJOR): $$($(CLANG_FORMAT) --version)"; \
	  exit 1; }

format: clang-format-version
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

format-check: clang-format-version
	$(CLANG_FORMAT) --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# Fuzzing: libFuzzer targets built with clang straight from the core sources they need, each run
# for a bounded time on its committed seed corpus; what they find new goes to build-fuzz/corpus.
FUZZ_TIME ?= 60
FUZZ_CXX ?= clang++
FUZZ_BUILD := build-fuzz
FUZZ_TARGETS := reader reader-full strtoint
FUZZ_CORE := src/core/story/reader.cpp src/core/form/errors.cpp
FUZZ_CXXFLAGS := -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Werror -Isrc
# The reader is fuzzed twice: with its buffer cut to 7 bytes, so that every input crosses its
# boundary many times (reader), and at its real size on inputs up to four buffers long
# (reader-full, on the reader's seeds).
FUZZ_DEFINES_reader := -DKELVARN_READER_BUFFER_SIZE=7

fuzz: $(FUZZ_TARGETS:%=$(FUZZ_BUILD)/%_fuzz)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  seeds=$${t%-full}; length=; [ $$t = $$seeds ] || length="-max_len=16384 -len_control=0"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== fuzzing $$t for $(FUZZ_TIME) s"; \
	  $(SANITIZER_ENV) $(FUZZ_BUILD)/$${t}_fuzz -max_total_time=$(FUZZ_TIME) -timeout=10 $$length \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$seeds; \
	done

$(FUZZ_BUILD)/%_fuzz: tests/fuzz/%_fuzz.cpp $(FUZZ_CORE) src/core/story/reader.h src/core/form/errors.h
	@command -v $(FUZZ_CXX) >/dev/null || { echo "make fuzz needs clang (apt-get install clang)"; exit 1; }
	@mkdir -p $(FUZZ_BUILD)
	$(FUZZ_CXX) $(FUZZ_CXXFLAGS) $(FUZZ_DEFINES_$*) $< $(FUZZ_CORE) -o $@

$(FUZZ_BUILD)/reader-full_fuzz: $(FUZZ_BUILD)/%-full_fuzz: tests/fuzz/%_fuzz.cpp $(FUZZ_CORE) \
  src/core/story/reader.h src/core/form/errors.h
	@command -v $(FUZZ_CXX) >/dev/null || { echo "make fuzz needs clang (apt-get install clang)"; exit 1; }
	@mkdir -p $(FUZZ_BUILD)
	$(FUZZ_CXX) $(FUZZ_CXXFLAGS) $< $(FUZZ_CORE) -o $@

clean:
	rm -rf build build-asan build-ci build-asan-ci build-fuzz build-web build-emscripten
