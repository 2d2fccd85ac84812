# Two entry points: `make run` and `make test`. Both install what is missing first.
# `make package` builds the Debian package of the programs into $(BUILD_DIR).
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer tree: -O1 keeps the instrumented tests quick while compiling faster than -O2,
# and leaves assert() on.
SAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g"

.PHONY: setup build run test package bench clean

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DKREVO_WERROR=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD_DIR)

# The suite runs twice: in the normal tree, then in a tree built with AddressSanitizer and
# UndefinedBehaviorSanitizer where any sanitizer report fails the run.
test: build
	scripts/test.sh $(BUILD_DIR)
	cmake -S . -B $(SAN_BUILD_DIR) $(SAN_CMAKE_FLAGS) -DKREVO_SANITIZE=ON -DKREVO_WERROR=ON -DKREVO_BUILD_BENCH=OFF
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	scripts/test.sh $(SAN_BUILD_DIR)
	scripts/fuzz.sh 60

package: build
	scripts/package.sh $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR)
