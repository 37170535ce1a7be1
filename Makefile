# The two commands of the README: `make run` builds and starts Vardimo, `make test` builds
# and runs every test. Both install the Debian packages the build needs when they are missing.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors where CI builds.
CMAKE_FLAGS ?= $(if $(CI),-DVARDIMO_WERROR=ON,)

# Debian packages the build and the tests need: the window needs Qt 6 and the Liberation
# fonts (metric twins of the fonts it was designed with); its tests also run on Xvfb. The
# user guide's PDF is made with pandoc and WeasyPrint (DejaVu for the few signs Liberation
# lacks). The filter's tests apply its diffs with patch and git. `make package` needs a few more.
PACKAGES := cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev \
  fonts-liberation fonts-dejavu-core xvfb xauth pandoc weasyprint patch git
PACKAGE_TOOLS := dpkg-dev file help2man lintian appstream desktop-file-utils
PACKAGE_BUILD ?= build-package
# `make fuzz` needs clang with libFuzzer and the sanitizer runtimes.
FUZZ_TOOLS := clang libclang-rt-14-dev

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` looks for new inputs, in seconds.
FUZZ_SECONDS ?= 60
FUZZER := $(FUZZ_BUILD)/fuzz/datablock_fuzzer
GENERATOR := $(BUILD)/bench/vardimo-gen/vardimo-gen

# `make windows-test` cross-builds the library, the filter, the generator and their tests for
# 64-bit Windows with mingw-w64, against a GoogleTest built from Debian's sources with the same
# toolchain, and runs the tests under wine in a wine prefix of the build folder's own.
WINDOWS_BUILD ?= build-windows
# Nothing of Qt or Google Benchmark: the cross build turns the Qt window and the benchmarks
# off and builds the Windows window (win32/) instead. Its tests run it under wine on Xvfb with
# wine's own fonts and the Liberation fonts, and drive it by the X keyboard (xdotool) and
# clipboard (xclip); NSIS makes the setup program.
WINDOWS_PACKAGES := cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 \
  xvfb xauth xdotool xclip fonts-wine fonts-liberation nsis
WINDOWS_TOOLCHAIN := $(CURDIR)/cmake/mingw-w64-x86_64.cmake
WINDOWS_GTEST := $(abspath $(WINDOWS_BUILD))/googletest
WINDOWS_GTEST_CONFIG := $(WINDOWS_GTEST)/lib/cmake/GTest/GTestConfig.cmake
WINEPREFIX_DIR := $(WINDOWS_BUILD)/wineprefix
WINE := sh $(CURDIR)/cmake/wine-run $(abspath $(WINEPREFIX_DIR))

.PHONY: all deps configure build run test test-xvfb bench sanitize fuzz package clean mutants \
  windows-deps windows-build windows-test windows-package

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
# $(PACKAGE_BUILD)/vardimo_<version>_<arch>.deb. Then checked as Debian checks a package:
# the desktop entry, the AppStream metadata, and lintian, which must find nothing at all.
package:
	$(MAKE) deps EXTRA_PACKAGES="$(PACKAGE_TOOLS)"
	# With Debian's hardening flags, as a package built by dpkg-buildpackage has them.
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/vardimo_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	desktop-file-validate packaging/vardimo.desktop
	appstreamcli validate --no-net packaging/example.quenlow.vardimo.metainfo.xml
	@# lintian warns when run as root (CI runs as root): there it runs as nobody, on a copy
	@# of the package in a folder nobody may read.
	@deb=$$(ls $(PACKAGE_BUILD)/vardimo_*.deb) || exit 1; \
	echo "lintian --fail-on error,warning $$deb"; \
	if [ "$$(id -u)" = 0 ]; then \
	  copy=$$(mktemp -d) && cp "$$deb" "$$copy/" && chmod 755 "$$copy" && chmod 644 "$$copy"/*.deb && \
	  (cd "$$copy" && setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp \
	    lintian --fail-on error,warning "$$copy"/*.deb); \
	  status=$$?; rm -rf "$$copy"; exit $$status; \
	else \
	  lintian --fail-on error,warning "$$deb"; \
	fi

# The benchmarks, ending with the table of figures against the targets. Not part of `test`.
# GNU time measures the filter's peak memory. The window goes first: its figures go into the
# table that vardimo-bench ends with. Then large sources in both windows, vardimo.exe under
# wine when the Windows build is there (`make windows-build`).
WINDOW_FIGURES := $(BUILD)/bench/window-figures.txt
bench: build
	$(MAKE) deps EXTRA_PACKAGES=time
	rm -f $(WINDOW_FIGURES)
	$(BUILD)/bench/window/vardimo-window-bench --figures=$(WINDOW_FIGURES)
	$(BUILD)/bench/vardimo-bench --window-figures=$(WINDOW_FIGURES)
	sh bench/window/large_sources.sh $(BUILD) $(WINDOWS_BUILD)

# The library, the filter and their tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIMO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer on the transformation for FUZZ_SECONDS, from the stored corpus, the examples, the
# test fixtures and a few generated sources. New inputs go to $(FUZZ_BUILD)/corpus, a failing
# one to $(FUZZ_BUILD)/artifacts (add it to fuzz/corpus once fixed).
fuzz: build
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_TOOLS)"
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVARDIMO_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target datablock_fuzzer
	rm -rf $(FUZZ_BUILD)/seeds
	mkdir -p $(FUZZ_BUILD)/seeds $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/artifacts
	for seed in 1 2 3 4; do $(GENERATOR) --seed $$seed 80 > $(FUZZ_BUILD)/seeds/generated-$$seed.awl; done
	$(GENERATOR) --seed 5 --crlf 150 > $(FUZZ_BUILD)/seeds/generated-crlf.awl
	@echo "Fuzzing the transformation for $(FUZZ_SECONDS) s (log: $(FUZZ_BUILD)/fuzz.log)"
	@$(FUZZER) -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=8192 -dict=fuzz/datablock.dict \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/ -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds fuzz/corpus examples datablock/testdata \
	    > $(FUZZ_BUILD)/fuzz.log 2>&1 \
	  || { tail -n 60 $(FUZZ_BUILD)/fuzz.log; echo "fuzz: failing input in $(FUZZ_BUILD)/artifacts/"; exit 1; }
	@grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done |^stat::(number_of_executed_units|peak_rss_mb)' $(FUZZ_BUILD)/fuzz.log

# A mutation run (tools/mutants.py): COUNT faults planted one at a time in FILES (files or
# folders, by default the four of the library, the workbench, the platform calls and the
# filter), chosen by SEED, each built and tested in copies of ROOT's tree and build folders
# of their own under ROOT/build-mutants/. Slow, so not part of `test`. It ends with every
# surviving fault as a diff and "caught N of M".
FILES ?= datablock workbench platform cli
COUNT ?= 40
SEED ?= 1
ROOT ?= $(CURDIR)
# Seconds each test may take before it counts as failed.
TIMEOUT ?= 60
mutants:
	$(MAKE) deps EXTRA_PACKAGES=ninja-build
	python3 tools/mutants.py --root $(ROOT) --files $(FILES) --count $(COUNT) --seed $(SEED) \
	  --jobs $(JOBS) --timeout $(TIMEOUT) $(if $(AT),--at $(AT),)

windows-deps:
	$(MAKE) deps PACKAGES="$(WINDOWS_PACKAGES)"

$(WINDOWS_GTEST_CONFIG): | windows-deps
	cmake -S /usr/src/googletest -B $(WINDOWS_BUILD)/googletest-build \
	  -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(WINDOWS_GTEST)
	cmake --build $(WINDOWS_BUILD)/googletest-build -j $(JOBS) --target install

windows-build: windows-deps $(WINDOWS_GTEST_CONFIG)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIMO_GUI=OFF -DVARDIMO_BENCH=OFF \
	  -DGTest_DIR=$(dir $(WINDOWS_GTEST_CONFIG)) $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# A new prefix is made first, to the end (wineserver -w waits until all its processes are
# gone). Then the prefix's wineserver is kept running for the whole test run and stopped at
# its end, pass, fail or interrupt: wineboot starts the prefix's services once, before the
# tests (a service started by a test would hold that test's output open). Only this prefix's
# server is ever stopped, first one left over from an interrupted run.
# Under load wine now and then fails to start a test program at all (no output, or
# "CreateProcessW failed"), so a failed test is run again, up to three times in all. The
# library's, the filter's and the workbench's tests run once, without a second chance, in
# `make test`.
windows-test: windows-build
	@mkdir -p $(WINEPREFIX_DIR); \
	$(WINE) wineserver -k 2>/dev/null; \
	if [ ! -f $(WINEPREFIX_DIR)/system.reg ]; then \
	  echo "Making the wine prefix $(WINEPREFIX_DIR)"; \
	  $(WINE) wineboot -u && $(WINE) wineserver -w || exit 1; \
	fi; \
	trap '$(WINE) wineserver -k' EXIT; trap 'exit 130' INT TERM; \
	$(WINE) wineserver -p && $(WINE) wineboot && \
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) --repeat until-pass:3

# $(WINDOWS_BUILD)/vardimo-<version>-win64.zip (vardimo.exe, vardimo-cli.exe, the guide
# vardimo.pdf as the Linux build renders it, README.txt) and the setup program
# $(WINDOWS_BUILD)/vardimo-<version>-setup.exe, which is then installed, started and
# uninstalled under wine (packaging/windows/setup_check.sh).
VERSION := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_STAGE := $(abspath $(WINDOWS_BUILD))/stage
WINDOWS_SETUP := $(abspath $(WINDOWS_BUILD))/vardimo-$(VERSION)-setup.exe
windows-package: windows-build configure
	cmake --build $(BUILD) -j $(JOBS) --target vardimo_help
	cmake -S . -B $(WINDOWS_BUILD) -DVARDIMO_WINDOWS_GUIDE=$(abspath $(BUILD))/app/vardimo.pdf
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && cpack -G ZIP
	rm -rf $(WINDOWS_STAGE)
	cmake --install $(WINDOWS_BUILD) --prefix $(WINDOWS_STAGE) --strip
	makensis -V2 -DVERSION=$(VERSION) -DSTAGE=$(WINDOWS_STAGE) -DICON=$(CURDIR)/app/vardimo.ico \
	  -DOUTFILE=$(WINDOWS_SETUP) packaging/windows/vardimo.nsi
	sh cmake/wine-gui-run $(abspath $(WINDOWS_BUILD))/wineprefix-setup 96 \
	  sh packaging/windows/setup_check.sh $(WINDOWS_SETUP) $(CURDIR)/examples/all_types.awl

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
