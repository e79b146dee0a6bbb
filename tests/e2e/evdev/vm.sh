#!/usr/bin/env bash
# The kernel capture end to end: a small qemu machine boots Debian's own kernel (software
# emulation: this machine's kernel has no uinput) with a busybox initramfs, sees this machine's
# root read-only over 9p and runs the project's own quillstorm-evdev in it (guest.sh). The host
# drives the machine's virtio mouse through QMP: an L stroke with the right button, a plain right
# click, a left click, motion and the wheel; then the capture is killed with SIGKILL and a second
# reader must see the mouse again. Skips (77) where qemu, busybox or Debian's kernel is missing.
set -euo pipefail
build=${QS_BUILD_DIR:?} source=${QS_SOURCE_DIR:?}
here=$source/tests/e2e/evdev
skip() {
    echo "SKIP: $*"
    exit 77
}
for tool in qemu-system-x86_64 cpio; do
    command -v "$tool" >/dev/null || skip "$tool is missing (packages qemu-system-x86 cpio)"
done
busybox=$(command -v busybox || true)
[ -n "$busybox" ] && file -L "$busybox" | grep -q 'statically linked' || skip "a static busybox is missing (package busybox-static)"
kernel=${QS_VM_KERNEL_DIR:-$build/vm-kernel}
"$here/prepare-kernel.sh" "$kernel" || skip "Debian's kernel could not be fetched through apt"

work=$(mktemp -d)
qemu_pid=
cleanup() {
    [ -n "${QS_VM_KEEP_CONSOLE:-}" ] && cp "$work/console.log" "$QS_VM_KEEP_CONSOLE"
    [ -n "$qemu_pid" ] && kill "$qemu_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The initramfs: busybox, the modules in their order, an init that shares the host's root and
# runs the test in it, then powers off.
root=$work/initramfs
mkdir -p "$root"/{bin,proc,sys,dev,host,modules}
cp "$busybox" "$root/bin/busybox"
for applet in sh mount insmod chroot poweroff mkdir cat sleep; do
    ln -s busybox "$root/bin/$applet"
done
cp "$kernel"/modules/*.ko "$root/modules/"
cat >"$root/init" <<INIT
#!/bin/sh
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in $(tr '\n' ' ' <"$kernel/modules.order"); do insmod /modules/\$m.ko || echo "@@ insmod \$m failed"; done
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=512000,cache=loose hostroot /host || echo "@@ no host root"
mount -t devtmpfs dev /host/dev
mount -t proc proc /host/proc
mount -t sysfs sys /host/sys
mount -t tmpfs run /host/run
chroot /host /bin/bash $here/guest.sh $build/src/app/quillstorm-evdev $build/tests/e2e/evdev/qs_evdev_witness
echo "@@ guest ended"
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet) >"$work/initrd"

console=$work/console.log
monitor=$work/qmp.sock
qemu-system-x86_64 -accel tcg -m 512 -smp 1 -nographic -nic none -no-reboot \
    -kernel "$kernel/vmlinuz" -initrd "$work/initrd" -append 'console=ttyS0 quiet panic=-1' \
    -device virtio-mouse-pci -device virtio-keyboard-pci \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -qmp "unix:$monitor,server,nowait" </dev/null >"$console" 2>&1 &
qemu_pid=$!

# wait_console PATTERN SECONDS: the guest's console shows PATTERN, or the run fails.
wait_console() {
    local i
    for ((i = 0; i < $2 * 20; i++)); do
        grep -qE -- "$1" "$console" && return 0
        grep -qE -- '@@ (timeout|guest ended)' "$console" && break
        kill -0 "$qemu_pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "FAIL: the machine never showed /$1/; its console:"
    cat "$console"
    exit 1
}
# Events as QMP commands: one command is one frame of the virtio mouse.
button() { printf '{"execute":"input-send-event","arguments":{"events":[{"type":"btn","data":{"down":%s,"button":"%s"}}]}}\n' "$2" "$1"; }
click() { button "$1" true; button "$1" false; }
move() { printf '{"execute":"input-send-event","arguments":{"events":[{"type":"rel","data":{"axis":"%s","value":%s}}]}}\n' "$1" "$2"; }

wait_console '@@ phase1' 25
{
    # An L: down, then right, the right button held throughout.
    button right true
    for _ in 1 2 3 4 5 6; do move y 15; done
    for _ in 1 2 3 4 5 6; do move x 15; done
    button right false
    click right
    click left
    move x 7
    click wheel-up
    click middle
} | "$build/tests/e2e/evdev/qs_qmp_send" "$monitor"
wait_console '@@ phase2' 20
{
    move x 5
    click middle
} | "$build/tests/e2e/evdev/qs_qmp_send" "$monitor"
wait_console '@@ done' 20

# section NAME N: the Nth listing of file NAME the guest wrote on its console.
section() {
    awk -v name="$1" -v want="${2:-1}" '
        $0 ~ "^@@ begin " name { n++; on = (n == want); next }
        $0 ~ "^@@ end " name { on = 0 }
        on' "$console" | tr -d '\r'
}
virtio_mouse=$(section direct.txt 1 | sed -n 's/^open //p')
failures=0
expect() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$3" "$2"
        failures=$((failures + 1))
    else
        echo "ok: $1"
    fi
}
# The stroke, relative to the press: six steps down, six to the right.
expect "the capture reports the L stroke" "$(section capture.out | grep '^stroke')" \
    "stroke 0,0 0,15 0,30 0,45 0,60 0,75 0,90 15,90 30,90 45,90 60,90 75,90 90,90"
# What applications got: the stroke's motion (the pointer follows the hand) but none of its button,
# the plain right click replayed, the left click, motion and the wheel as they came.
relayed=$(section relayed.txt | grep -v '^open ' | tr '\n' '/')
expect "the virtual mouse passes all but the stroke's button" "$relayed" \
    "$(printf 'y15 |/%.0s' 1 2 3 4 5 6)$(printf 'x15 |/%.0s' 1 2 3 4 5 6)R1 |/R0 |/L1 |/L0 |/x7 |/w1 |/M1 |/M0 |/"
expect "a second reader sees nothing of the mouse while the capture holds it" \
    "$(section direct.txt 1 | tr '\n' '/')" "open $virtio_mouse/"
expect "killed with SIGKILL, the capture has let go: the second reader sees the mouse" \
    "$(section direct.txt 2 | tr '\n' '/')" "open $virtio_mouse/x5 |/M1 |/M0 |/"
# Kept for the program's test (program.sh), which feeds it to the real program.
section capture.out | grep '^stroke' >"$build/tests/e2e/evdev/recorded-stroke.txt" || true
wait "$qemu_pid" 2>/dev/null || true
qemu_pid=
[ "$failures" -eq 0 ] || { echo "console:"; cat "$console"; exit 1; }
echo "PASS"
