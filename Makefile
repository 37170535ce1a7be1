# The two commands of the README: `make run` builds and starts Vardimo, `make test` builds
# and runs every test. Both install the Debian packages the build needs when they are missing.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors where CI builds.
CMAKE_FLAGS ?= $(if $(CI),-DVARDIMO_WERROR=ON,)

# Debian packages the build and the tests need: the window needs Qt 6 and the Liberation
# fonts (metric twins of the fonts it was designed with); its tests also run on Xvfb.
# `make package` needs a few more.
PACKAGES := cmake make g++ libgtest-dev libgmock-dev qt6-base-dev fonts-liberation xvfb xauth
PACKAGE_TOOLS := dpkg-dev file
PACKAGE_BUILD ?= build-package

.PHONY: all deps configure build run test test-xvfb package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing Debian packages. Run:"; \
	    echo "  sudo apt-get install -y $$(echo $$missing)"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the window cannot open: say so in one line instead of Qt's plugin error.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "No display to open the window on: run 'xvfb-run make run', or process a file with '$(BUILD)/cli/vardimo-cli FILE'."; \
	else \
	  $(BUILD)/app/vardimo; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The window tests once more on an X server (a virtual one), with real X11 windows and clipboard;
# `make test` runs them on Qt's offscreen platform.
test-xvfb: build
	xvfb-run -a $(BUILD)/app/vardimo_test -platform xcb

# The Debian package, built for /usr in a build folder of its own:
# $(PACKAGE_BUILD)/vardimo_<version>_<arch>.deb
package:
	$(MAKE) deps EXTRA_PACKAGES="$(PACKAGE_TOOLS)"
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
