#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs them side by side, one process (one
# core) each, as many at once as this machine gives cores (nproc, so a
# `taskset` limits it too): each first over its checked-in regression inputs
# (tests/fuzz/regressions/<target>/, every input that once crashed it), then
# from a fresh corpus of its seeds for at most `--seconds` (and `--runs`
# inputs when given). Each target's result is printed, in the order named,
# when all have ended. Exits non-zero when an input crashes or breaks a
# target's rule (after trying every target); the input is kept in
# <work>/artifacts/<target>/.
#   scripts/fuzz.sh [--seconds S] [--runs N] [TARGET...]
#     (default: every target, 15 s each)
#   targets: profile           profile files (the INI text rules)
#            sound-definitions sound definition files
#            sound-condition   sound condition texts
#            scenario          simhost's scenario language
#            tooltip           trafficscope's tool-tip text of a vehicle record
#            traffic-panel     trafficscope's property names and values and its
#                              drawables' panel parameters, drawn
#            traffic-source    trafficscope's traffic source over a fuzzed
#                              traffic-information interface
# An hour of one target: scripts/fuzz.sh --seconds 3600 scenario
# ZENTA_FUZZ_DIR moves the work folder (default build/fuzz). Compiles go
# through ccache when it is installed, on every core.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=15
runs=-1
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -*) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] ||
  targets=(profile sound-definitions sound-condition scenario tooltip traffic-panel traffic-source)
work=${ZENTA_FUZZ_DIR:-$root/build/fuzz}
mkdir -p "$work/obj"
jobs=$(nproc)

cxx="clang++"
if command -v ccache >/dev/null 2>&1; then
  cxx="env CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 ccache clang++"
fi
# The host's name tables are put in order by the compiler (host/NameOrder.h):
# more constant-evaluation steps than clang allows by default.
flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fconstexpr-steps=67108864"
cairo_flags=$(pkg-config --cflags cairo)

# trafficscope as the module links it: its code, the gauge kit, the host's
# name tables and the POSIX platform layer.
trafficscope_sources() {
  cd "$root"
  ls trafficscope/*.cpp gaugekit/*.cpp host/*.cpp platform/Log.cpp platform/FileStore.cpp platform/SndDevice.cpp \
    platform/TextCodePage.cpp platform/posix/*.cpp
}
trafficscope_libs="-lcairo -lfontconfig -lopenal -lsndfile -ldl -lpthread"

# What `target` is built from: sets binary, sources (paths from the root),
# libs and max_len.
describe() {
  libs=
  case $1 in
    profile)
      binary=ProfileReaderFuzz max_len=16384
      sources="tests/fuzz/ProfileReaderFuzz.cpp zentasys/frame/IniText.cpp platform/posix/TextCodePage.cpp
        zentasys/frame/IniEdits.cpp zentasys/frame/IniSection.cpp" ;;
    sound-definitions)
      binary=SoundDefinitionsFuzz max_len=4096
      sources="tests/fuzz/SoundDefinitionsFuzz.cpp zentasys/frame/IniText.cpp zentasys/frame/IniReview.cpp
        zentasys/sound/SndCondition.cpp zentasys/sound/SndDefinitionFile.cpp zentasys/sound/SndEntry.cpp
        zentasys/sound/SndSectionKeys.cpp platform/FileStore.cpp platform/posix/FileStore.cpp
        platform/posix/TextCodePage.cpp" ;;
    sound-condition)
      binary=SoundConditionFuzz max_len=512
      sources="tests/fuzz/SoundConditionFuzz.cpp zentasys/sound/SndCondition.cpp zentasys/frame/IniText.cpp
        platform/posix/TextCodePage.cpp" ;;
    scenario)
      binary=ScenarioFuzz max_len=8192
      sources="tests/fuzz/ScenarioFuzz.cpp simhost/Scenario.cpp simhost/FlightModel.cpp simhost/NearestNames.cpp
        simhost/Units.cpp host/TokenNames.cpp host/AircraftVarNames.cpp host/KeyEventNames.cpp" ;;
    tooltip)
      binary=TooltipFuzz max_len=256
      sources="tests/fuzz/TooltipFuzz.cpp trafficscope/TooltipText.cpp" ;;
    traffic-panel | traffic-source)
      if [ "$1" = traffic-panel ]; then binary=TrafficPanelFuzz; else binary=TrafficSourceFuzz; fi
      max_len=2048 libs=$trafficscope_libs
      sources="tests/fuzz/$binary.cpp $(trafficscope_sources | tr '\n' ' ')" ;;
    *) echo "fuzz: no target named $1" >&2; exit 2 ;;
  esac
}

# Fills <work>/corpus/<target> with the target's seeds.
seed() {
  local corpus="$work/corpus/$1"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$work/artifacts/$1"
  case $1 in
    profile)
      cp "$root"/tests/fixtures/flights/*.flt "$corpus/"
      printf '[A]\r\nx = 1\r\n;c=2\r\n[a]\r\nx=3' >"$corpus/small.ini" ;;
    sound-definitions)
      cp "$root/examples/aircraft/Config/sounds.ini" "$corpus/"
      printf '[a]\nfile=x.wav\ntype=0\nnumoftokens=12\ntoken10=T\nexpr10=&gt 1 5\ncheckflag=a, b,,c\n' \
        >"$corpus/small.ini"
      printf '[b]\nfile=y.wav\ntype=1\nnumoftokens=2000000000\ntoken1999999999=T\nEXPR70=&eq 2\n' >"$corpus/huge.ini" ;;
    sound-condition)
      printf 'x &eq -1.5e3' >"$corpus/seed" ;;
    scenario)
      cp "$root/examples/demo.scenario" "$corpus/"
      printf 'at 1 save "a b" replace\ndisplay t TrafficMap tcas 9 9 1 2\ndisplay-param t Range 5\n' >"$corpus/small" ;;
    tooltip)
      printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop' \
        >"$corpus/seed" ;;
    traffic-panel | traffic-source)
      awk 'BEGIN { for (i = 0; i < 512; i++) printf "%c", (i * 37 + 11) % 256 }' >"$corpus/seed" ;;
  esac
}

# Starts "$@" in the background once fewer than `jobs` commands started so run.
start_limited() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  "$@" &
}

object_of() { echo "$work/obj/$(echo "$1" | tr / _).o"; }

# One source (a path from the root) into its object, kept by the compiler
# cache; a failure leaves a mark for the build to find.
compile() {
  # shellcheck disable=SC2086
  $cxx $flags $cairo_flags -I"$root" -c "$root/$1" -o "$(object_of "$1")" || touch "$work/obj/failed"
}

# Links `target`'s objects into <work>/<binary>.
link() {
  local objects="" source
  describe "$1"
  for source in $sources; do objects="$objects $(object_of "$source")"; done
  # shellcheck disable=SC2086
  clang++ $flags $objects $libs -o "$work/$binary" || touch "$work/obj/failed"
}

# Every source of the targets once, then every target, on every core.
build_all() {
  local target source
  local -A wanted=()
  for target in "${targets[@]}"; do
    describe "$target"
    for source in $sources; do wanted[$source]=1; done
  done
  rm -f "$work/obj/failed"
  for source in "${!wanted[@]}"; do start_limited compile "$source"; done
  wait
  [ ! -e "$work/obj/failed" ] || { echo "fuzz: a source did not compile" >&2; exit 1; }
  for target in "${targets[@]}"; do start_limited link "$target"; done
  wait
  [ ! -e "$work/obj/failed" ] || { echo "fuzz: a target did not link" >&2; exit 1; }
}

# Runs one target: its regression inputs, then the fuzzing. Writes what it
# has to say to <work>/<target>.result and 0 or 1 to <work>/<target>.status.
run() {
  local target=$1 log="$work/$1.log" regressions="$root/tests/fuzz/regressions/$1" result="$work/$1.result"
  describe "$target"
  : >"$result"
  echo 1 >"$work/$target.status"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if "$work/$binary" -rss_limit_mb=2048 "$regressions"/* >"$work/$target-regressions.log" 2>&1; then
      echo "fuzz $target: $(find "$regressions" -type f | wc -l) regression input(s) clean" >>"$result"
    else
      tail -n 40 "$work/$target-regressions.log" >>"$result"
      echo "fuzz $target: FAILED on a regression input (log: $work/$target-regressions.log)" >>"$result"
      return
    fi
  fi
  local inputs=("$work/corpus/$target")
  [ -d "$regressions" ] && inputs+=("$regressions")
  if ! "$work/$binary" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" -seed=1 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$target/" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >>"$result"
    echo "fuzz $target: FAILED; the input is in $work/artifacts/$target/" >>"$result"
    return
  fi
  local done_runs
  done_runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -n 1)
  echo "fuzz $target: ${done_runs:-the runs} clean (log: $log)" >>"$result"
  echo 0 >"$work/$target.status"
}

for target in "${targets[@]}"; do describe "$target"; done  # an unknown name stops here
build_all
for target in "${targets[@]}"; do seed "$target"; done
echo "fuzz: ${#targets[@]} target(s) side by side, at most $jobs at once, $seconds s each"
for target in "${targets[@]}"; do start_limited run "$target"; done
wait
failed=
for target in "${targets[@]}"; do
  cat "$work/$target.result"
  [ "$(cat "$work/$target.status")" = 0 ] || failed="$failed $target"
done
[ -z "$failed" ] || { echo "fuzz: FAILED:$failed" >&2; exit 1; }
