#!/usr/bin/env bash
# The program as users get it, run inside tests/e2e/xdesktop.sh: installed into an empty prefix
# with `cmake --install`, and as the Debian package from `cpack -G DEB`, unpacked with dpkg-deb
# into a temporary folder. Each tree's program starts without a message and recognises a stroke;
# the desktop entry, the metainfo and the package pass their validators. Where the KWin effect is
# built, its own package is checked too, and a headless KWin loads the packaged effect.
set -euo pipefail

build=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || { echo "package: $tool is missing (install the test packages)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/qs-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
id=org.quillstorm.Quillstorm
# The KWin effect is built (and packaged apart) when kwin-dev was there at configure time.
effect_built=0
[ -e "$build/kwin-effect/plugins/kwin/effects/plugins/quillstorm_gestures.so" ] && effect_built=1
# Where the installed KWin looks for effect plugins, under the prefix.
effect_dir=lib/$(gcc -print-multiarch)/qt5/plugins/kwin/effects/plugins
[ ! -x /usr/lib/qt5/bin/qmake ] || effect_dir=$(/usr/lib/qt5/bin/qmake -query QT_INSTALL_PLUGINS | sed 's|^/usr/||')/kwin/effects/plugins

fail() {
    echo "FAIL (package): $*" >&2
    exit 1
}

# The files of an install tree under $1 (its prefix), wherever it sits.
check_tree() {
    local prefix=$1 f size
    # The capture library and its helper in the program's own folder under the architecture's
    # library folder.
    for f in libQuillstorm.so quillstorm-evdev; do
        compgen -G "$prefix/lib/*/quillstorm/$f" >/dev/null ||
            fail "$f is not installed under $prefix/lib/<architecture>/quillstorm"
    done
    # The font is fonts-ocr-a's own file, reached through a link.
    [ -L "$prefix/share/quillstorm/OCRAEXT.TTF" ] || fail "the font is a copy, not a link to fonts-ocr-a's file"
    for f in bin/quillstorm lib/udev/rules.d/70-quillstorm.rules share/quillstorm/OCRAEXT.TTF \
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
# KWin grants fake input to the program the entry names by its full path.
grep -qx "Exec=$work/prefix/bin/quillstorm" "$work/prefix/share/applications/$id.desktop" ||
    fail "the installed entry runs $(grep '^Exec=' "$work/prefix/share/applications/$id.desktop")"
[ "$effect_built" = 0 ] || [ -e "$work/prefix/$effect_dir/quillstorm_gestures.so" ] ||
    fail "the KWin effect is not installed in $effect_dir"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(echo "$work"/deb/quillstorm_*.deb)
[ -f "$deb" ] || fail "cpack made no package"
dpkg-deb -x "$deb" "$work/unpacked"
[ "$(readlink "$work/unpacked/usr/share/quillstorm/OCRAEXT.TTF")" = ../fonts/truetype/ocr-a/OCRA.ttf ] ||
    fail "the package's font link points to $(readlink "$work/unpacked/usr/share/quillstorm/OCRAEXT.TTF")"
# What the fonts-ocr-a dependency brings, where the unpacked tree's link looks for it.
mkdir -p "$work/unpacked/usr/share/fonts/truetype/ocr-a"
cp /usr/share/fonts/truetype/ocr-a/OCRA.ttf "$work/unpacked/usr/share/fonts/truetype/ocr-a/"
check_tree "$work/unpacked/usr"
grep -q /usr/local "$work/unpacked/usr/bin/quillstorm" && fail "the program refers to /usr/local"
grep -qx "Exec=/usr/bin/quillstorm" "$work/unpacked/usr/share/applications/$id.desktop" ||
    fail "the package's entry runs $(grep '^Exec=' "$work/unpacked/usr/share/applications/$id.desktop")"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libxi6 libxtst6 qt6-qpa-plugins fonts-ocr-a; do
    grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no homepage"
# The library is private and opened by its path: no ldconfig scripts, no maintainer scripts.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE 'post(inst|rm)' && fail "the package has maintainer scripts"
dpkg-deb -c "$deb" | grep -q 'quillstorm_gestures' && fail "the program's package carries the KWin effect"

# The KWin effect loads only into the KWin it was built against: its package depends on exactly
# that KWin and on this very program, puts the effect where KWin looks, and KWin loads it from there.
kwin_deb=
if [ "$effect_built" = 1 ]; then
    kwin_deb=$(echo "$work"/deb/quillstorm-kwin_*.deb)
    [ -f "$kwin_deb" ] || fail "cpack made no package of the KWin effect"
    kwin_version=$(dpkg-query -W -f='${Version}' kwin-dev)
    kwin_depends=$(dpkg-deb -f "$kwin_deb" Depends)
    grep -qF "kwin-wayland (= $kwin_version)" <<<"$kwin_depends" ||
        fail "the effect's package does not depend on exactly KWin $kwin_version: $kwin_depends"
    grep -qF "quillstorm (= $(dpkg-deb -f "$deb" Version))" <<<"$kwin_depends" ||
        fail "the effect's package does not depend on the program's own version: $kwin_depends"
    dpkg-deb -x "$kwin_deb" "$work/kwin"
    [ -f "$work/kwin/usr/$effect_dir/quillstorm_gestures.so" ] ||
        fail "the effect's package has no effect in $effect_dir: $(dpkg-deb -c "$kwin_deb")"
    lintian --fail-on error "$kwin_deb" >"$work/lintian-kwin.log" 2>&1 ||
        { cat "$work/lintian-kwin.log" >&2; fail "lintian reports errors in the effect's package"; }
    status=0
    QS_KWIN_EFFECT_PLUGINS=$work/kwin/usr/${effect_dir%/kwin/effects/plugins} \
        "$here/../kwin/kwindesktop.sh" -- "$here/../kwin/kwin.sh" quit >"$work/kwin-quit.log" 2>&1 || status=$?
    case $status in
    0) ;;
    77) echo "package: the packaged effect was not loaded: $(cat "$work/kwin-quit.log")" ;;
    *) cat "$work/kwin-quit.log" >&2; fail "KWin did not take the packaged effect" ;;
    esac
fi

desktop-file-validate "$work/unpacked/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }
grep -E '^[EWI]: .*hardening-' "$work/lintian.log" && fail "the package is built without the distribution's hardening"

# Start at login, switched by the unpacked program: the user's entry starts it from where it is.
export XDG_CONFIG_HOME=$work/config
entry=$XDG_CONFIG_HOME/autostart/$id.desktop
"$work/unpacked/usr/bin/quillstorm" --autostart on >/dev/null || fail "--autostart on"
desktop-file-validate "$entry" || fail "the autostart entry does not validate"
grep -qx "Exec=$work/unpacked/usr/bin/quillstorm" "$entry" || fail "the autostart entry runs $(grep '^Exec=' "$entry")"
"$work/unpacked/usr/bin/quillstorm" --autostart off >/dev/null || fail "--autostart off"
[ ! -e "$entry" ] || fail "--autostart off left $entry"
echo "ok (package)"
