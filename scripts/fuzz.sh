#!/bin/sh
# Builds the libFuzzer targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each in turn: first over its checked-in
# regression inputs (tests/fuzz/regressions/<target>/, every input that once
# crashed it), then from a fresh corpus of its seeds for at most `--seconds`
# (and `--runs` inputs when given). Exits non-zero when an input crashes or
# breaks a target's rule (after trying every target); the input is kept in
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
# through ccache when it is installed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=15
runs=-1
targets=
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -*) sed -n '2,/^set -eu/p' "$0" | sed '$d' >&2; exit 2 ;;
    *) targets="$targets $1"; shift ;;
  esac
done
targets=${targets:-profile sound-definitions sound-condition scenario tooltip traffic-panel traffic-source}
work=${ZENTA_FUZZ_DIR:-$root/build/fuzz}
mkdir -p "$work/obj"
failed=

cxx="clang++"
if command -v ccache >/dev/null 2>&1; then
  cxx="env CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 ccache clang++"
fi
# The host's name tables are put in order by the compiler (host/NameOrder.h):
# more constant-evaluation steps than clang allows by default.
flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fconstexpr-steps=67108864"
cairo_flags=$(pkg-config --cflags cairo)

# Compiles the sources (paths from the root) one file at a time, so the
# compiler cache can keep each, and links them into <work>/<name>.
build() {
  name=$1
  libs=$2
  shift 2
  objects=
  for source in "$@"; do
    object="$work/obj/$(echo "$source" | tr / _).o"
    # shellcheck disable=SC2086
    $cxx $flags $cairo_flags -I"$root" -c "$root/$source" -o "$object"
    objects="$objects $object"
  done
  # shellcheck disable=SC2086
  clang++ $flags $objects $libs -o "$work/$name"
}

# trafficscope as the module links it: its code, the gauge kit, the host's
# name tables and the POSIX platform layer.
trafficscope_sources() {
  cd "$root"
  ls trafficscope/*.cpp gaugekit/*.cpp host/*.cpp platform/Log.cpp platform/FileStore.cpp platform/SndDevice.cpp \
    platform/posix/*.cpp
}
trafficscope_libs="-lcairo -lopenal -lsndfile -ldl -lpthread"

# Builds `target` and fills <work>/corpus/<target> with its seeds; sets
# binary and max_len.
prepare() {
  target=$1
  corpus="$work/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$work/artifacts/$target"
  case $target in
    profile)
      build ProfileReaderFuzz "" tests/fuzz/ProfileReaderFuzz.cpp zentasys/frame/IniText.cpp
      cp "$root"/tests/fixtures/flights/*.flt "$corpus/"
      printf '[A]\r\nx = 1\r\n;c=2\r\n[a]\r\nx=3' >"$corpus/small.ini"
      binary=ProfileReaderFuzz max_len=16384 ;;
    sound-definitions)
      build SoundDefinitionsFuzz "" tests/fuzz/SoundDefinitionsFuzz.cpp zentasys/frame/IniText.cpp \
        zentasys/sound/SndCondition.cpp zentasys/sound/SndDefinitionFile.cpp zentasys/sound/SndEntry.cpp \
        zentasys/sound/SndSectionKeys.cpp platform/FileStore.cpp platform/posix/FileStore.cpp
      cp "$root/examples/aircraft/Config/sounds.ini" "$corpus/"
      printf '[a]\nfile=x.wav\ntype=0\nnumoftokens=12\ntoken10=T\nexpr10=&gt 1 5\ncheckflag=a, b,,c\n' \
        >"$corpus/small.ini"
      printf '[b]\nfile=y.wav\ntype=1\nnumoftokens=2000000000\ntoken1999999999=T\nEXPR70=&eq 2\n' >"$corpus/huge.ini"
      binary=SoundDefinitionsFuzz max_len=4096 ;;
    sound-condition)
      build SoundConditionFuzz "" tests/fuzz/SoundConditionFuzz.cpp zentasys/sound/SndCondition.cpp \
        zentasys/frame/IniText.cpp
      printf 'x &eq -1.5e3' >"$corpus/seed"
      binary=SoundConditionFuzz max_len=512 ;;
    scenario)
      build ScenarioFuzz "" tests/fuzz/ScenarioFuzz.cpp simhost/Scenario.cpp simhost/FlightModel.cpp \
        simhost/NearestNames.cpp simhost/Units.cpp host/TokenNames.cpp host/AircraftVarNames.cpp host/KeyEventNames.cpp
      cp "$root/examples/demo.scenario" "$corpus/"
      printf 'at 1 save "a b" replace\ndisplay t TrafficMap tcas 9 9 1 2\ndisplay-param t Range 5\n' >"$corpus/small"
      binary=ScenarioFuzz max_len=8192 ;;
    tooltip)
      build TooltipFuzz "" tests/fuzz/TooltipFuzz.cpp trafficscope/TooltipText.cpp
      printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop' \
        >"$corpus/seed"
      binary=TooltipFuzz max_len=256 ;;
    traffic-panel | traffic-source)
      if [ "$target" = traffic-panel ]; then binary=TrafficPanelFuzz; else binary=TrafficSourceFuzz; fi
      # shellcheck disable=SC2046
      build "$binary" "$trafficscope_libs" "tests/fuzz/$binary.cpp" $(trafficscope_sources)
      awk 'BEGIN { for (i = 0; i < 512; i++) printf "%c", (i * 37 + 11) % 256 }' >"$corpus/seed"
      max_len=2048 ;;
    *) echo "fuzz: no target named $target" >&2; exit 2 ;;
  esac
}

for target in $targets; do
  prepare "$target"
  log="$work/$target.log"
  regressions="$root/tests/fuzz/regressions/$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if "$work/$binary" -rss_limit_mb=2048 "$regressions"/* >"$work/$target-regressions.log" 2>&1; then
      echo "fuzz $target: $(ls "$regressions" | wc -l) regression input(s) clean"
    else
      tail -n 40 "$work/$target-regressions.log"
      echo "fuzz $target: FAILED on a regression input (log: $work/$target-regressions.log)" >&2
      failed="$failed $target"
      continue
    fi
  fi
  set -- "$corpus"
  [ -d "$regressions" ] && set -- "$corpus" "$regressions"
  "$work/$binary" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" -seed=1 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$target/" "$@" >"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "fuzz $target: FAILED; the input is in $work/artifacts/$target/" >&2
    failed="$failed $target"
    continue
  }
  done_runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -n 1)
  echo "fuzz $target: ${done_runs:-the runs} clean (log: $log)"
done
[ -z "$failed" ] || { echo "fuzz: FAILED:$failed" >&2; exit 1; }
