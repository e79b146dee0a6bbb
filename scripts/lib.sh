# Shared helpers of the set-up scripts. Source it; it never exits the caller on its own.

qs_say() { printf '\033[1m[quillstorm]\033[0m %s\n' "$*"; }

# Packages the program needs to build and run.
QS_BUILD_PACKAGES="cmake g++ make pkg-config qt6-base-dev libxi-dev libxtst-dev libxrandr-dev libx11-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-ocr-a qt6-translations-l10n"
# Extra packages of the test suite: a real X server, window manager, tray host and drivers.
QS_TEST_PACKAGES="xvfb xdotool openbox wmctrl x11-utils x11-apps x11-xserver-utils trayer imagemagick
  xterm dbus dbus-x11 clang-format clang-tidy desktop-file-utils appstream lintian dpkg-dev file
  xfce4-panel"
# The fuzz targets: clang and its sanitizer and libFuzzer runtimes.
QS_FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The Windows cross-build and its tests under Wine (fonts-wine is only recommended by Wine, yet
# without it Wine's own windows have no fonts).
QS_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix wine wine64 fonts-wine fonts-dejavu-core zstd xvfb xdotool
  qt6-base-dev-tools unzip clang-tidy"

# Installs the missing ones among the given Debian packages (through sudo when not root).
qs_ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        qs_say "all needed Debian packages are present"
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            qs_say "missing packages: ${missing[*]} — install them as root (sudo is not available)"
            return 1
        fi
        sudo=(sudo)
    fi
    qs_say "installing: ${missing[*]}"
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq || return 1
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
        --no-install-recommends "${missing[@]}" || return 1
}

qs_jobs() { nproc 2>/dev/null || echo 2; }

# Configures and builds one preset.
qs_build_preset() {
    local preset=$1
    qs_say "configuring preset '$preset'"
    cmake --preset "$preset" >/dev/null || return 1
    qs_say "building preset '$preset'"
    cmake --build --preset "$preset" -j "$(qs_jobs)" || return 1
}
