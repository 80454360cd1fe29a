#!/bin/sh
# Checks every shipping DLL of a windows-x86 build tree with check-dll.sh.
#   usage: check-windows-x86.sh [build-dir]   (default: build/windows-x86)
# A module whose DLL was not built is reported and counts as a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/windows-x86}
status=0
# module and the bitmap resources its gauges show (trafficscope has no
# classic gauges, so no bitmaps)
for entry in zentasys:4096 navcomplex:101 trafficscope:; do
  module=${entry%%:*}
  bitmaps=${entry#*:}
  sh "$here/check-dll.sh" "$build/$module/$module.dll" $bitmaps || status=1
done
exit $status
