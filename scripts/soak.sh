#!/usr/bin/env bash
# The soak: every module loaded in simhost for a long flight with 1,000
# traffic vehicles on both traffic displays, 500 sound definitions (the
# example aircraft's and generated ones, scripts/soak.py), the panel switched
# every minute and a save every five minutes cycling through the three save
# modes; the cockpit sound is rendered and dropped. Checks that simhost ends
# cleanly (under the sanitizers: no report, LeakSanitizer included), that
# every saved flight holds every section and every key of the modules'
# section, and, in a build without sanitizers, that the resident memory
# sampled every simulated minute grows by at most --limit-kb after warm-up.
#   scripts/soak.sh [--hours H | --minutes M] [--rate HZ] [--save-every S]
#                   [--preset native|native-asan] [--out DIR] [--plot PNG]
#                   [--limit-kb KB] [--no-build yes]
#   (default: 8 hours at 30 frames a second, a save every 300 s, native, build/soak-<preset>;
#   warm-up a tenth of the run, at least 2 minutes; limit 2048 kB; --no-build
#   yes uses the modules and simhost as they are built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=$((8 * 3600))
preset=native
out=
plot=
limit_kb=2048
rate=30
save_every=300
build_first=1
while [ $# -gt 0 ]; do
  case $1 in
    --hours) seconds=$(($2 * 3600)) ;;
    --minutes) seconds=$(($2 * 60)) ;;
    --preset) preset=$2 ;;
    --out) out=$2 ;;
    --plot) plot=$2 ;;
    --limit-kb) limit_kb=$2 ;;
    --rate) rate=$2 ;;
    --save-every) save_every=$2 ;;
    --no-build) build_first=0 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
  shift 2
done
out=${out:-$root/build/soak-$preset}
build=$root/build/$preset

if [ "$build_first" -eq 1 ]; then
  cmake --build --preset "$preset" --target simhost zentasys navcomplex trafficscope example_aircraft >/dev/null
fi
rm -rf "$out"
mkdir -p "$out"
cp -r "$build/example-aircraft" "$out/aircraft"
python3 "$root/scripts/soak.py" make "$out/aircraft" "$out/soak.scenario" "$seconds" \
  "$root/tests/fixtures/flights/zenta-departure.flt" "$save_every"

sanitized=0
if [ "$preset" = native-asan ]; then
  sanitized=1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan-suppressions.txt
fi

echo "soak: $seconds simulated s at $rate Hz, $preset build, outputs in $out/run"
start=$SECONDS
status=0
"$build/simhost/simhost" run --module "$build/zentasys/zentasys.so" --module "$build/navcomplex/navcomplex.so" \
  --module "$build/trafficscope/trafficscope.so" --scenario "$out/soak.scenario" --aircraft "$out/aircraft" \
  --out "$out/run" --rate "$rate" --sound discard --memory-every 60 >"$out/simhost.txt" 2>"$out/simhost.err" || status=$?
echo "soak: simhost ran $((SECONDS - start)) s of wall time (exit $status)"
if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/simhost.err"; then
  tail -n 40 "$out/simhost.err" "$out/simhost.txt"
  echo "soak: FAILED: simhost ended with status $status or a sanitizer report (see $out/simhost.err)" >&2
  exit 1
fi

# "  flight saved: PATH (what it holds)": the paths.
mapfile -t saved < <(sed -n 's/^  flight saved: \(.*\) (\(\[Ralvi Zenta\] with [0-9]* value(s)\|no \[Ralvi Zenta\] section: .*\))$/\1/p' "$out/simhost.txt")
python3 "$root/scripts/soak.py" check-saves "${saved[@]}"

if [ "$sanitized" -eq 0 ]; then
  warmup=$((seconds / 10 > 120 ? seconds / 10 : 120))
  python3 "$root/scripts/soak.py" check-memory "$out/run/memory.csv" "$warmup" "$limit_kb"
  if [ -n "$plot" ]; then
    gnuplot <<GP
set datafile separator ','
set terminal pngcairo noenhanced size 900,450
set output '$plot'
set grid
set key off
set title 'simhost resident memory: $((seconds / 60)) simulated minutes at $rate Hz, all modules, 1,000 vehicles, 500 sounds'
set xlabel 'simulated time, h'
set ylabel 'resident memory, MB'
set yrange [0:*]
plot '$out/run/memory.csv' using (\$1/3600):(\$2/1024) every ::1 with lines lw 2
GP
    echo "soak: memory curve $plot"
  fi
fi
echo "soak: passed"
