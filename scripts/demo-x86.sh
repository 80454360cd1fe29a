#!/usr/bin/env bash
# Flies the demo flight twice and compares the runs: the Linux modules in the
# native simhost, and the shipping DLLs (build/windows-x86) in the 32-bit
# simhost under wine32. Needs both trees built (simhost, the three modules and
# example_aircraft natively; simhost and the three DLLs for windows-x86).
#   usage: scripts/demo-x86.sh [out-dir]     (default build/demo-x86)
# Writes out-dir/native and out-dir/x86 (each a simhost --out folder with its
# summary.txt and modules.log), prints scripts/compare-demo.py's table and
# scripts/compare-module-logs.py's comparison of the two modules.log files,
# and fails when either finds a difference. Exit status 77: wine32 cannot run
# here.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/demo-x86}
native=build/native
x86=build/windows-x86
rm -rf "$out"
mkdir -p "$out"

start=$SECONDS
"$native/simhost/simhost" run --module "$native/zentasys/zentasys.so" --module "$native/navcomplex/navcomplex.so" \
  --module "$native/trafficscope/trafficscope.so" --scenario examples/demo.scenario \
  --aircraft "$native/example-aircraft" --out "$out/native" >"$out/native-summary.txt"
cp "$out/native-summary.txt" "$out/native/summary.txt"
echo "demo-x86: native run $((SECONDS - start)) s"

# The same flight and aircraft folder; the demo takes a few minutes emulated.
# wine's audio goes to ALSA's null output: the DLLs' DirectMusic opens as the
# native modules' offline device does, sound card or not, so that the DLLs
# list their sound folder and every line of the two logs can agree.
start=$SECONDS
status=0
null_audio=$(cd "$out" && pwd)/null-audio.conf
printf 'pcm.!default { type null }\n' >"$null_audio"
ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$null_audio" \
ZENTA_WINEARCH=win32 ZENTA_WINE=/usr/lib/wine/wine ZENTA_WINE_LIMIT_SEC=900 \
  sh scripts/wine-run.sh "$PWD/$x86/wineprefix" "$x86/simhost/simhost.exe" run \
  --module "$x86/zentasys/zentasys.dll" --module "$x86/navcomplex/navcomplex.dll" \
  --module "$x86/trafficscope/trafficscope.dll" --scenario examples/demo.scenario \
  --aircraft "$native/example-aircraft" --out "$out/x86" >"$out/x86-summary.txt" || status=$?
[ "$status" -eq 77 ] && exit 77
cp "$out/x86-summary.txt" "$out/x86/summary.txt" 2>/dev/null || true
echo "demo-x86: 32-bit run under wine32 $((SECONDS - start)) s (exit status $status)"
[ "$status" -eq 0 ] || { cat "$out/x86-summary.txt"; exit 1; }
status=0
python3 scripts/compare-demo.py "$out/native" "$out/x86" || status=1
grep -h "the modules' log:" "$out/native/summary.txt" | sed 's/^ */demo-x86: native: /'
grep -h "the modules' log:" "$out/x86/summary.txt" | sed 's/^ */demo-x86: x86:    /'
python3 scripts/compare-module-logs.py "$out/native" "$out/x86" || status=1
exit $status
