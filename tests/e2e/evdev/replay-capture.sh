#!/usr/bin/env bash
# Stands in for quillstorm-evdev where the program runs without a kernel to read (QS_KERNEL_CAPTURE):
# says "ready", writes what the program asks of it to $QS_REPLAY_DIR/asked, and once the file
# $QS_REPLAY_DIR/go appears sends the line of $QS_REPLAY_DIR/stroke (a stroke the capture
# reported in the test machine). Ends, as the capture does, when its input ends.
dir=${QS_REPLAY_DIR:?}
echo ready
# A job in the background reads /dev/null unless told otherwise: it gets the program's pipe as 3.
exec 3<&0
while IFS= read -r line; do echo "$line" >>"$dir/asked"; done <&3 &
reader=$!
until [ -e "$dir/go" ]; do
    kill -0 "$reader" 2>/dev/null || exit 0
    sleep 0.05
done
cat "$dir/stroke"
wait "$reader"
