# Helpers shared by the desktop tests (sourced).

# skip_test REASON: the check cannot run here; says why and ends the script with the code that
# ctest counts as a skip (never 0: a check that did not run passed nothing).
skip_test() {
    echo "SKIP: $*"
    exit "${QS_SKIP_CODE:?QS_SKIP_CODE is not set (run through ctest)}"
}

# fail_showing WHAT WIDTH MESSAGE FILE...: ends the check WHAT as failed with MESSAGE, after the
# lines of each FILE that is not empty (each cut to WIDTH characters), and exits with 1.
fail_showing() {
    local what=$1 width=$2 message=$3 f
    shift 3
    echo "FAIL ($what): $message" >&2
    for f in "$@"; do
        [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; cut -c1-"$width" "$f" >&2; }
    done
    exit 1
}

# Writes what the screen shows to the PNG $1. Not xwd -root: Qt gives its windows their own
# colormap, and xwd then rebuilds the screen window by window and leaves a window black where it
# shares the left edge of the one below it.
screen_png() {
    /usr/bin/import -window root "$1"
}

# Number of lines of the file $1 matching the extended regular expression $2 (0 while the file
# is missing).
lines_in() {
    local n
    n=$(grep -cE -- "$2" "$1" 2>/dev/null) || true
    echo "${n:-0}"
}

# wait_in FILE PATTERN [COUNT] [TENTHS]: waits up to TENTHS tenths of a second (default
# $notice_tenths where the script sets it, else 50) until FILE holds at least COUNT (default 1)
# lines matching PATTERN (extended regular expression); a count, where a line of an earlier step
# would already match.
wait_in() {
    local file=$1 pattern=$2 want=${3:-1} tenths=${4:-${notice_tenths:-50}} i
    for ((i = 0; i < tenths; i++)); do
        [ "$(lines_in "$file" "$pattern")" -ge "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

# wait_for TENTHS COMMAND...: runs COMMAND (its output dropped) every tenth of a second until it
# succeeds, for at most TENTHS tenths.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# wait_opaque WINDOW [TENTHS]: waits up to TENTHS tenths of a second (default 100) until the
# window's fade-in has ended: its opacity is full, or it has none of its own.
wait_opaque() {
    local id=$1 tenths=${2:-100} i prop
    for ((i = 0; i < tenths; i++)); do
        if prop=$(xprop -id "$id" _NET_WM_WINDOW_OPACITY 2>/dev/null); then
            case "$prop" in
            *"not found"* | *"= 4294967295") return 0 ;;
            esac
        fi
        sleep 0.1
    done
    return 1
}

# wait_at_least MIN TENTHS COMMAND...: runs COMMAND, which prints a number, every tenth of a
# second until the number reaches MIN, for at most TENTHS tenths; prints the last number.
wait_at_least() {
    local min=$1 tenths=$2 i n=0
    shift 2
    for ((i = 0; i < tenths; i++)); do
        n=$("$@" 2>/dev/null) || n=0
        [ "${n:-0}" -ge "$min" ] && { echo "$n"; return 0; }
        sleep 0.1
    done
    echo "${n:-0}"
    return 1
}

# wait_gone TITLE [TENTHS]: waits up to TENTHS tenths of a second (default 50) until no window
# whose title matches TITLE is on screen.
wait_gone() {
    local title=$1 tenths=${2:-50} i
    for ((i = 0; i < tenths; i++)); do
        xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Waits (up to 10 s: a loaded machine maps windows late) until a pop-up menu of the program whose class is $1 is on screen, then a
# moment more for its keyboard grab: keys sent before that go to another window.
wait_menu() {
    local cls=$1 i id
    for ((i = 0; i < 100; i++)); do
        for id in $(xwininfo -root -children | awk -v c="(\"$cls\"" 'index($0, c) {print $1}'); do
            if xwininfo -id "$id" | grep -q 'Override Redirect State: yes' &&
                xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
                sleep 0.2
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Number of pixels of the colour $1 (R,G,B) on the screen in the rectangle $2 = WxH+X+Y.
colour_pixels() {
    local png n
    png=$(mktemp /tmp/qs-screen.XXXXXX.png)
    screen_png "$png"
    n=$(/usr/bin/convert "$png" -crop "$2" +repage -fill black +opaque "rgb($1)" -format '%c' histogram:info:- |
        sed -n "s/^ *\([0-9]*\):.*($1).*/\1/p" | head -1)
    rm -f "$png"
    echo "${n:-0}"
}

# Number of pure green (0,255,0) pixels of the screen in the rectangle $1 = WxH+X+Y.
green_pixels() { colour_pixels 0,255,0 "$1"; }

# True while a window of the program named $1 is on screen.
overlay_shown() {
    local id
    for id in $(xwininfo -root -children | awk -v n="\"$1\":" 'index($0, n) {print $1}'); do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' && return 0
    done
    return 1
}
