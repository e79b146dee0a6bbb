#!/usr/bin/env bash
# prepare-kernel.sh FOLDER: puts Debian's own kernel and the few modules the capture's test machine
# loads into FOLDER (vmlinuz, modules/*.ko, modules.order), taken from the linux-image package
# with apt-get download, never installed on this machine. Does nothing when FOLDER is ready.
set -euo pipefail
out=$1
[ -s "$out/vmlinuz" ] && [ -s "$out/modules.order" ] && exit 0

version=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: linux-image-\(.*\)$/\1/p' | head -n 1)
[ -n "$version" ] || { echo "prepare-kernel: apt knows no linux-image-amd64" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download -q "linux-image-$version" >/dev/null 2>&1) ||
    { echo "prepare-kernel: apt-get download linux-image-$version failed" >&2; exit 1; }
dpkg-deb -x "$work"/linux-image-*.deb "$work/root"
# The package ships no modules.dep: depmod gives the order the modules need one another in.
depmod -b "$work/root" "$version"
dep="$work/root/lib/modules/$version/modules.dep"
staged="$work/staged"
mkdir -p "$staged/modules"
: >"$staged/modules.order"
add() {
    local name=$1 line path needed
    line=$(grep -E "/$name\.ko(\.xz)?:" "$dep") || { echo "prepare-kernel: no module $name" >&2; exit 1; }
    path=${line%%:*}
    # Dependencies first, the deepest last in modules.dep's list.
    for needed in $(echo "${line#*:}" | tr ' ' '\n' | tac); do
        add "$(basename "${needed%.ko*}")"
    done
    if ! grep -qx "$name" "$staged/modules.order"; then
        case $path in
        *.xz) xz -dc "$work/root/lib/modules/$version/$path" >"$staged/modules/$name.ko" ;;
        *) cp "$work/root/lib/modules/$version/$path" "$staged/modules/$name.ko" ;;
        esac
        echo "$name" >>"$staged/modules.order"
    fi
}
# The mouse and keyboard of the machine, evdev and uinput, and 9p to see this machine's files.
for module in virtio_pci virtio_input evdev uinput 9pnet_virtio 9p; do
    add "$module"
done
cp "$work/root/boot/vmlinuz-$version" "$staged/vmlinuz"
mkdir -p "$(dirname "$out")"
rm -rf "$out"
mv "$staged" "$out"
echo "prepare-kernel: Debian kernel $version ready in $out"
