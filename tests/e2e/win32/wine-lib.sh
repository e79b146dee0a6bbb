# Helpers of the Windows desktop tests (sourced after ../lib.sh).

# write_l_patron FILE ACTION: one patron, an L (down, then right), with the given action; the
# file is Windows-1252, as the program keeps it.
write_l_patron() {
    local file=$1 action=$2 xs="" ys="" i
    for ((i = 0; i <= 20; i++)); do xs+=".0"; ys+=".$(awk "BEGIN{printf \"%g\", $i*2.4}" | tr . ,)"; done
    for ((i = 1; i <= 20; i++)); do xs+=".$(awk "BEGIN{printf \"%g\", $i*3.2}" | tr . ,)"; ys+=".48"; done
    printf '[EL]\r\nInd=41\r\nX=%s\r\nY=%s\r\nActionassocié=%s\r\n' "$xs" "$ys" "$action" |
        iconv -f UTF-8 -t CP1252 >"$file"
}

# The stroke of write_l_patron's patron, drawn with the right button from (100,100), or from
# ($1, $2).
draw_l() {
    local x=${1:-100} y=${2:-100} i moves=()
    for ((i = 1; i <= 20; i++)); do moves+=(mousemove $x $((y + i * 10)) sleep 0.01); done
    for ((i = 1; i <= 20; i++)); do moves+=(mousemove $((x + i * 10)) $((y + 200)) sleep 0.01); done
    xdotool mousemove $x $y sleep 0.05 mousedown 3 sleep 0.05 "${moves[@]}" mouseup 3
}

# Windows path of a Linux one, through Wine's Z: drive.
wine_path() { printf 'Z:%s' "${1//\//\\}"; }
