#!/usr/bin/env bash
# The program as users get it, run inside tests/e2e/xdesktop.sh: installed into an empty prefix
# with `cmake --install`, and as the Debian package from `cpack -G DEB`, unpacked with dpkg-deb
# into a temporary folder. Each tree's program starts without a message and recognises a stroke;
# the desktop entry, the metainfo and the package pass their validators.
set -euo pipefail

build=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || { echo "package: $tool is missing (install the test packages)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/qs-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
id=org.quillstorm.Quillstorm

fail() {
    echo "FAIL (package): $*" >&2
    exit 1
}

# The files of an install tree under $1 (its prefix), wherever it sits.
check_tree() {
    local prefix=$1 f size
    for f in bin/quillstorm lib/quillstorm/libQuillstorm.so lib/quillstorm/quillstorm-evdev \
        lib/udev/rules.d/70-quillstorm.rules share/quillstorm/OCRAEXT.TTF \
        share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/quillstorm.1.gz \
        share/icons/hicolor/scalable/apps/$id.svg share/doc/quillstorm/copyright \
        share/gnome-shell/extensions/quillstorm@quillstorm.org/extension.js \
        share/gnome-shell/extensions/quillstorm@quillstorm.org/metadata.json; do
        [ -e "$prefix/$f" ] || fail "$f is not installed under $prefix"
    done
    for size in 16 22 24 32 48 64 128 256; do
        [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
            fail "no ${size}x$size theme icon"
    done
    QS_BIN=$prefix/bin/quillstorm "$here/../mainwindow/mainwindow.sh" installed || fail "the program of $prefix"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
check_tree "$work/prefix"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(echo "$work"/deb/quillstorm_*.deb)
[ -f "$deb" ] || fail "cpack made no package"
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked/usr"
grep -q /usr/local "$work/unpacked/usr/bin/quillstorm" && fail "the program refers to /usr/local"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libxi6 libxtst6 qt6-qpa-plugins; do
    grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

desktop-file-validate "$work/unpacked/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }

# Start at login, switched by the unpacked program: the user's entry starts it from where it is.
export XDG_CONFIG_HOME=$work/config
entry=$XDG_CONFIG_HOME/autostart/$id.desktop
"$work/unpacked/usr/bin/quillstorm" --autostart on >/dev/null || fail "--autostart on"
desktop-file-validate "$entry" || fail "the autostart entry does not validate"
grep -qx "Exec=$work/unpacked/usr/bin/quillstorm" "$entry" || fail "the autostart entry runs $(grep '^Exec=' "$entry")"
"$work/unpacked/usr/bin/quillstorm" --autostart off >/dev/null || fail "--autostart off"
[ ! -e "$entry" ] || fail "--autostart off left $entry"
echo "ok (package)"
