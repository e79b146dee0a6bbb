#!/bin/sh
# Started where no X server answers, the program says so in its own words (no line of Qt's own)
# and ends with 1, whether it chose the platform itself or was told "xcb".
#   without_x_server.sh <quillstorm>
bin=$1
status=0
for platform in "" xcb; do
    if [ -z "$platform" ]; then
        out=$(env -u QT_QPA_PLATFORM DISPLAY=:31999 "$bin" 2>&1)
    else
        out=$(env QT_QPA_PLATFORM="$platform" DISPLAY=:31999 "$bin" 2>&1)
    fi
    rc=$?
    case "$out" in
    *"quillstorm: aucun serveur X joignable (DISPLAY=:31999)."*) ;;
    *) echo "platform '$platform': no message of the program's own: $out"; status=1 ;;
    esac
    case "$out" in
    *qt.qpa*) echo "platform '$platform': Qt's own lines are shown: $out"; status=1 ;;
    esac
    [ "$rc" = 1 ] || { echo "platform '$platform': ended with $rc"; status=1; }
done
exit $status
