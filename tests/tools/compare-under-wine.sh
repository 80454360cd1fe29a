#!/bin/sh
# The Windows zenta-check under wine against the native one: the same output
# and exit status on the example aircraft, on the broken fixture folder, the
# one saved as UTF-16 and the sound-traps folder, and the panel check's on the
# example panel and the broken fixture panel.
#   compare-under-wine.sh <native-build-dir> <fixtures-dir> <wine command...> <zenta-check.exe>
# Exit 77 (skipped) when the native build has no zenta-check or example aircraft.
set -u
native=$1
fixtures=$2
shift 2
if [ ! -x "$native/tools/zenta-check" ] || [ ! -f "$native/example-aircraft/Sound/engine.wav" ]; then
  echo "compare-under-wine.sh: no native zenta-check or example aircraft in $native: skipped" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The broken folder with waves: four playable, one unused, one that is no wave.
cp -r "$fixtures/broken-aircraft" "$work/broken"
mkdir -p "$work/broken/Sound"
for wave in engine click chime horn; do cp "$native/example-aircraft/Sound/$wave.wav" "$work/broken/Sound/"; done
cp "$native/example-aircraft/Sound/engine.wav" "$work/broken/Sound/unused.wav"
printf 'ID3 this is no wave' >"$work/broken/Sound/bad.wav"
# The folder of sound settings that do nothing as written, its six waves alike.
cp -r "$fixtures/sound-traps" "$work/traps"
mkdir -p "$work/traps/Sound"
for wave in horn click chime engine bell tick; do cp "$native/example-aircraft/Sound/engine.wav" "$work/traps/Sound/$wave.wav"; done
# The folder saved as UTF-16, with its waves.
cp -r "$fixtures/misread-aircraft" "$work/misread"
mkdir -p "$work/misread/Sound"
for wave in engine chime click horn; do cp "$native/example-aircraft/Sound/$wave.wav" "$work/misread/Sound/"; done

failed=0
# compare <mode> <folder> <option> <wine command...>: zenta-check natively and
# under wine on the folder (mode "panel" for the panel check, "" for the
# aircraft check); sets failed when the output or exit status differ.
compare() {
  mode=$1
  folder=$2
  option=$3
  shift 3
  label="${mode:+$mode }$folder $option"
  # shellcheck disable=SC2086 # an empty mode or option is no word
  "$native/tools/zenta-check" $mode "$folder" $option >"$work/native.out"
  native_status=$?
  # shellcheck disable=SC2086
  "$@" $mode "$folder" $option >"$work/wine.raw"
  wine_status=$?
  tr -d '\r' <"$work/wine.raw" >"$work/wine.out"
  if [ "$wine_status" -eq 77 ]; then exit 77; fi
  if [ "$native_status" -ne "$wine_status" ] || ! cmp -s "$work/native.out" "$work/wine.out"; then
    echo "differs on $label: native exit $native_status, wine exit $wine_status" >&2
    diff "$work/native.out" "$work/wine.out" >&2
    failed=1
  else
    echo "same on $label (exit $native_status, $(wc -l <"$work/native.out") lines)"
  fi
}
for folder in "$native/example-aircraft" "$work/broken" "$work/traps" "$work/misread"; do
  for option in "" --json; do compare "" "$folder" "$option" "$@"; done
done
# The panel check on the example panel and the broken one.
for folder in "$fixtures/../../examples/panel" "$fixtures/broken-panel"; do
  for option in "" --json; do compare panel "$folder" "$option" "$@"; done
done
exit $failed
