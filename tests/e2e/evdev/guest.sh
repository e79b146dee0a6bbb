#!/bin/bash
# Runs inside the test machine, chrooted into the host's root (read-only; /dev, /proc, /sys and
# /run are the machine's own, /run its scratch space: the checkout itself may lie under /tmp). guest.sh CAPTURE WITNESS: starts the capture, then tells the host
# (on the console) when to move the mouse, and writes what the capture and the witnesses saw.
# Each wait is for a state, bounded; a missed one says so and ends the run.
capture=$1 witness=$2
export TMPDIR=/run
cd /run || exit 1
say() { echo "@@ $*"; }
# wait_line FILE PATTERN: up to 15 s for a line matching PATTERN (extended regular expression).
wait_line() {
    local i
    for ((i = 0; i < 300; i++)); do
        grep -qE -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    say "timeout waiting for /$2/ in $1"
    return 1
}
show() {
    say "begin $1"
    cat "$1"
    say "end $1"
}

# The capture's input stays open (the program that started it is alive) until it is killed.
mkfifo to-capture
exec 3<>to-capture
"$capture" <&3 >capture.out 2>capture.err &
capture_pid=$!
wait_line capture.out '^(ready|failed)' || { show capture.err; exit 1; }
grep -q '^ready' capture.out || { show capture.out; exit 1; }
# What applications get (the virtual mouse), and the real mouse read by a second reader, which
# must see nothing while the capture holds it.
"$witness" "Quillstorm virtual mouse" >relayed.txt 2>&1 &
"$witness" "QEMU Virtio Mouse" >direct.txt 2>&1 &
wait_line relayed.txt '^open ' && wait_line direct.txt '^open ' || exit 1
say phase1
# The host ends each step with a middle click: when it has come through, the step is done.
wait_line relayed.txt '^M0' || { show relayed.txt; exit 1; }
show capture.out
show relayed.txt
show direct.txt

kill -KILL "$capture_pid"
wait "$capture_pid" 2>/dev/null
say phase2
wait_line direct.txt '^M0' || { show direct.txt; exit 1; }
show direct.txt
say done
