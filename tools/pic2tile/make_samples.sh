#!/bin/sh
# Draws the sources of the sample tile pictures and turns them into tile picture files.
#   make_samples.sh <imagegen> <pic2tile> <scratch dir> <output dir>
set -eu
[ $# -eq 4 ] || { echo "usage: make_samples.sh <imagegen> <pic2tile> <scratch dir> <output dir>" >&2; exit 2; }
imagegen=$1 pic2tile=$2 scratch=$3 out=$4
mkdir -p "$scratch" "$out"
"$imagegen" --pictures "$scratch"
#          source          cells  colours  picture file
"$pic2tile" --width 16  --colours 3  --majority "$scratch/heart.png"     "$out/heart.txt"
"$pic2tile" --width 40  --colours 20 --majority "$scratch/house.png"     "$out/sample.txt"
"$pic2tile" --width 100 --colours 24 --majority "$scratch/landscape.png" "$out/landscape.txt"
"$pic2tile" --width 220 --colours 20 --majority "$scratch/mandala.png"   "$out/mandala.txt"
