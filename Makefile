# Front door: `make test` builds and runs every test, `make demo` the main job.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all bootstrap build asan test demo install uninstall deb clean

PREFIX ?= /usr/local
DEB_OUT ?= build-deb

all: build

bootstrap:
	@tools/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: bootstrap
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPXAVU_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	@tools/fuzz-smoke build-fuzz

demo: build
	@tools/demo $(BUILD)

install: build
	@tools/install-tree "$(BUILD)" "$(PREFIX)"

# Removes what the last `make install` put into PREFIX, and nothing else.
uninstall:
	@tools/uninstall "$(BUILD)" "$(PREFIX)"

# The Debian package (and its -dbgsym), built from a copy of the checkout, in DEB_OUT.
deb: bootstrap
	@tools/make-deb "$(DEB_OUT)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_OUT)
