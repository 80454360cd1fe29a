#!/bin/sh
# Checks every shipping DLL of a windows-x86 build tree with check-dll.sh
# (exports, imports against Windows XP's, bitmaps) and check-p6.py (no MMX,
# SSE or SSE2 outside code chosen by CPUID).
#   usage: check-windows-x86.sh [build-dir]   (default: build/windows-x86)
# A module whose DLL was not built is reported and counts as a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/windows-x86}
status=0
dlls=
# module and the bitmap resources its gauges show (trafficscope has no
# classic gauges, so no bitmaps)
for entry in zentasys:4096 navcomplex:101 trafficscope:; do
  module=${entry%%:*}
  bitmaps=${entry#*:}
  sh "$here/check-dll.sh" "$build/$module/$module.dll" $bitmaps || status=1
  dlls="$dlls $build/$module/$module.dll"
done
objdump=i686-w64-mingw32-objdump
command -v "$objdump" >/dev/null 2>&1 || objdump=objdump
# shellcheck disable=SC2086
python3 "$here/check-p6.py" "$objdump" $dlls || status=1
exit $status
