#!/usr/bin/env bash
# Draws the host chooser's logos (our own artwork: a rounded tile with the
# product's name) into resources/images. Needs ImageMagick and DejaVu Sans.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../resources/images"

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# tile <file> <size> <colour> <name> <badge>
tile()
{
    local file="$1" size="$2" colour="$3" name="$4" badge="$5"
    local r=$((size / 8)) m=$((size / 32))
    local last=$((size - 1 - m))

    convert -size "${size}x${size}" xc:none \
            -fill "$colour" -draw "roundrectangle $m,$m $last,$last $r,$r" \
            -font "$font" -fill white -gravity north \
            -pointsize $((size / 9)) -annotate +0+$((size / 6)) "$name" \
            -pointsize $((size * 2 / 5)) -gravity center -annotate +0+$((size / 8)) "$badge" \
            -depth 8 -strip -define png:exclude-chunks=date,time "$file"
}

tile HostSixLogo.png   512 "#1f7a99" "Vellura Studio" "6"
tile HostSevenLogo.png 512 "#6a4bb5" "Vellura Studio" "7"
tile TovraneLogo.png   256 "#d0702a" "Tovrane"        "T"
