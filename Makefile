# Front door: `make test` builds and runs every test, `make demo` the main job.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
COLLECTION ?=

.PHONY: all bootstrap build asan test demo install uninstall deb clean web web-serve web-program program-config

PREFIX ?= /usr/local
DEB_OUT ?= build-deb

all: build

# Each target installs the Debian packages it needs (tools/bootstrap TARGET);
# `make bootstrap` installs them all.
bootstrap:
	@tools/bootstrap test

bootstrap-%:
	@tools/bootstrap $*

# The program's build tree; a first configure without the tests, which only
# `make`, `make test` and `make asan` build (and need GoogleTest for). A tree
# configured before keeps its settings (`make install BUILD=build-asan`
# installs the sanitized build as it is).
program-config:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(CMAKE_GEN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null

build: bootstrap-build
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: bootstrap-build
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPXAVU_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test: bootstrap-test build asan web-program
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	@tools/fuzz-smoke build-fuzz

# The browser version in $(WEB_BUILD)/site: the demo, or the collection in
# COLLECTION=DIR.
web: bootstrap-web program-config
	@cmake --build $(BUILD) -j $(JOBS) --target mkdemo pxavu_font_subset pxavu_help web_collection
	@JOBS=$(JOBS) tools/build-web $(BUILD) $(WEB_BUILD) $(COLLECTION)

# Serves the site as built (make web first; COLLECTION=DIR builds that one).
web-serve:
	@if [ -n "$(COLLECTION)" ] || [ ! -f $(WEB_BUILD)/site/pxavu.data ]; then $(MAKE) --no-print-directory web; fi
	@echo "PXAVU: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser tests' program and page (they package their own collection);
# without emscripten they are skipped.
web-program: build
	@if command -v emcmake >/dev/null 2>&1; then \
	  JOBS=$(JOBS) tools/build-web $(BUILD) $(WEB_BUILD) --program-only; \
	else echo "web: no emscripten; the browser tests are skipped"; fi

# Only what the demo runs: the program and the drawing of the collection.
demo: bootstrap-demo program-config
	@cmake --build $(BUILD) -j $(JOBS) --target pxavu mkdemo
	@tools/demo $(BUILD)

install: bootstrap-demo program-config
	@cmake --build $(BUILD) -j $(JOBS)
	@tools/install-tree "$(BUILD)" "$(PREFIX)"

# Removes what the last `make install` put into PREFIX, and nothing else.
uninstall:
	@tools/uninstall "$(BUILD)" "$(PREFIX)"

# The Debian package (and its -dbgsym), built from a copy of the checkout, in DEB_OUT.
deb: bootstrap-deb
	@tools/make-deb "$(DEB_OUT)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_OUT) $(WEB_BUILD)
