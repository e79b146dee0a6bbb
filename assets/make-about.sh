#!/usr/bin/env bash
# Draws the About picture (a quill under a storm cloud) with ImageMagick.
# Usage: assets/make-about.sh [output.png]   (default: assets/about.png beside this script)
set -euo pipefail
out="${1:-$(dirname "$0")/about.png}"
convert -size 207x184 gradient:'#05080c-#1c2430' \
    -fill '#8a96a4' -stroke none \
    -draw "circle 66,38 66,60" -draw "circle 98,30 98,56" -draw "circle 132,38 132,60" \
    -draw "circle 160,46 160,62" -draw "circle 84,52 84,70" -draw "circle 116,54 116,72" \
    -fill '#c4ccd6' -draw "circle 94,26 94,44" -draw "circle 126,32 126,46" \
    -stroke '#7f9ab8' -strokewidth 1.4 \
    -draw "line 96,74 88,94" -draw "line 110,76 102,96" -draw "line 30,64 22,84" \
    -draw "line 174,62 166,82" -draw "line 188,66 180,86" -draw "line 18,80 10,100" \
    -stroke none -fill '#fff8c8' \
    -draw "polygon 62,62 44,100 58,100 36,146 84,88 68,88 80,62" \
    -fill '#f2f2f2' \
    -draw "path 'M 62,158 Q 72,88 166,50 Q 128,136 62,158 Z'" \
    -stroke '#5c6470' -strokewidth 1 -fill none \
    -draw "line 80,128 74,108" -draw "line 96,114 94,92" -draw "line 114,98 116,78" \
    -draw "line 132,84 138,66" -draw "line 88,124 104,134" -draw "line 104,108 122,118" \
    -draw "line 122,92 140,98" -draw "line 140,76 154,76" \
    -stroke '#3a4048' -strokewidth 2 -draw "line 46,174 156,60" \
    -stroke none -fill '#101418' -draw "polygon 40,182 44,168 52,176" \
    -fill '#5a6878' -draw "roundrectangle 26,170 66,184 4,4" -fill '#0a0c10' -draw "rectangle 34,166 58,172" \
    -depth 8 -strip "$out"
