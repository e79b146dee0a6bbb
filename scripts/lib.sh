# Shared helpers of the set-up scripts. Source it; it never exits the caller on its own.

qs_say() { printf '\033[1m[quillstorm]\033[0m %s\n' "$*"; }

# Packages the program needs to build and run.
QS_BUILD_PACKAGES="cmake g++ make pkg-config qt6-base-dev libxi-dev libxtst-dev libxrandr-dev libx11-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-ocr-a qt6-translations-l10n
  libwayland-dev wayland-protocols libxkbcommon-dev qt6-wayland wtype plasma-wayland-protocols wl-clipboard
  kwin-dev extra-cmake-modules"
# Extra packages of the test suite: a real X server, window manager, tray host and drivers.
QS_TEST_PACKAGES="xvfb xdotool openbox wmctrl x11-utils x11-apps x11-xserver-utils trayer imagemagick
  xterm dbus dbus-x11 clang-format clang-tidy desktop-file-utils appstream lintian dpkg-dev file
  xfce4-panel qemu-system-x86 busybox-static cpio kmod sway jq gnome-shell mutter python3-gi gir1.2-gtk-3.0
  qt6-wayland kwin-wayland qdbus-qt5 libglib2.0-bin"
# The fuzz targets: clang and its sanitizer and libFuzzer runtimes.
QS_FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The Windows cross-build and its tests under Wine (fonts-wine is only recommended by Wine, yet
# without it Wine's own windows have no fonts).
QS_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix wine wine64 fonts-wine fonts-dejavu-core zstd xvfb xdotool
  qt6-base-dev-tools unzip clang-tidy qt6-base-dev g++ cmake icoutils nsis"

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

# qs_skipped WHAT WHY: a part of the run that could not be done. Said at once, and kept in the
# file $QS_SKIP_LIST when the test command set it, so that its closing line names every skip.
qs_skipped() {
    qs_say "skipped: $1: $2"
    if [ -n "${QS_SKIP_LIST:-}" ]; then
        printf '%s: %s\n' "$1" "$2" >>"$QS_SKIP_LIST"
    fi
    return 0
}

# qs_ctest PRESET ctest-arguments...: runs the tests of a preset, fails as ctest fails, and hands
# each test that ctest did not run (skipped by the test itself, disabled) to qs_skipped with the
# reason the test gave: a script's "SKIP: ..." line, or the line after GoogleTest's "Skipped".
qs_ctest() {
    local preset=$1 out status name kind why
    shift
    out=$(mktemp /tmp/qs-ctest.XXXXXX)
    # ctest's own status, whatever pipefail says; its output is shown as it comes.
    { ctest --preset "$preset" "$@" 2>&1 || echo $? >"$out.status"; } | tee "$out"
    status=$(cat "$out.status" 2>/dev/null || echo 0)
    while IFS=$'\t' read -r name kind; do
        why=$(awk -v test="$name" '
            /^[0-9]+\/[0-9]+ Test: / { mine = ($3 == test); next }
            !mine { next }
            /^<end of output>$/ { exit }
            after_gtest { print; exit }
            /^SKIP: / { sub(/^SKIP: /, ""); print; exit }
            /: Skipped$/ { after_gtest = 1 }
        ' "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null)
        qs_skipped "$name (preset $preset, $kind)" "${why:-the test gave no reason}"
    done < <(awk '/^The following tests did not run:/ { on = 1; next }
                  on && /^[ \t]*[0-9]+ - / {
                      name = $0; sub(/^[ \t]*[0-9]+ - /, "", name)
                      kind = name; sub(/.* \(/, "", kind); sub(/\)$/, "", kind)
                      sub(/ \([^()]*\)$/, "", name)
                      print name "\t" kind; next
                  }
                  on { on = 0 }' "$out")
    rm -f "$out" "$out.status"
    return "$status"
}

# The test command's closing line: "all tests passed" only when nothing was skipped.
qs_closing_line() {
    if [ -s "${QS_SKIP_LIST:-}" ]; then
        qs_say "all tests run passed; skipped: $(awk 'NR > 1 { printf "; " } { printf "%s", $0 }' "$QS_SKIP_LIST")"
    else
        qs_say "all tests passed"
    fi
}

# Configures and builds one preset.
qs_build_preset() {
    local preset=$1
    qs_say "configuring preset '$preset'"
    cmake --preset "$preset" >/dev/null || return 1
    qs_say "building preset '$preset'"
    cmake --build --preset "$preset" -j "$(qs_jobs)" || return 1
}
