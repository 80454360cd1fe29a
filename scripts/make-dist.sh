#!/bin/sh
# Fills dist/ with what a user installs, from a windows-x86 build tree:
# the three gauge modules as .gau files (the same PE files as the build's
# DLLs: the 2004 simulator loads gauge files by that extension, its successor
# reads it too), the aircraft author's checker and readme.txt; then checks the
# folder with check-dist.sh.
# usage: make-dist.sh [<build-dir> [<dist-dir>]]   (build/windows-x86, dist)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/windows-x86}
dist=${2:-$here/../dist}
rm -rf "$dist"
mkdir -p "$dist"
for module in zentasys navcomplex trafficscope; do
  dll=$build/$module/$module.dll
  if [ -f "$dll" ]; then cp "$dll" "$dist/$module.gau"; else echo "make-dist.sh: $dll was not built" >&2; fi
done
exe=$build/tools/zenta-check.exe
if [ -f "$exe" ]; then cp "$exe" "$dist/"; else echo "make-dist.sh: $exe was not built" >&2; fi
# CR LF, for Notepad.
sed 's/\r$//; s/$/\r/' "$here/../docs/dist-readme.txt" >"$dist/readme.txt"
sh "$here/check-dist.sh" "$dist"
