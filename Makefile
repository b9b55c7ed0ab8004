# make run   installs what is missing, builds and starts the game in data/
# make test  installs what is missing, builds and runs every test
# make pictures  builds the painter and repaints the eight pictures into assets/
PRESET ?= default
BUILD  := build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DKELVARN_WERROR=ON
endif

.PHONY: run test build deps configure clean format pictures

run: build
	cd data && ../$(BUILD)/P_Kelvarn

test: build
	ctest --preset $(PRESET) -j2

build: configure
	cmake --build --preset $(PRESET)

configure: deps
	cmake --preset $(PRESET) $(CMAKE_FLAGS)

pictures: configure
	cmake --build --preset $(PRESET) --target kelvarn-painter
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/painter/kelvarn-painter assets

deps:
	@bash scripts/install-deps.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan
