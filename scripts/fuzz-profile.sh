#!/bin/sh
# Builds the profile-file fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it, seeded with the real flight files,
# until it has tried `runs` inputs or `seconds` have passed, whichever comes
# first. Exits non-zero when an input crashes or breaks a rule (the input is
# kept in <work>/artifacts/).
#   scripts/fuzz-profile.sh [runs] [seconds]      (default 200000 runs, 60 s)
# The corpus starts from the seeds on every run, so a run takes as long as the
# last one did; ZENTA_FUZZ_DIR moves the work folder (default
# build/fuzz-profile). Compiles go through ccache when it is installed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200000}
seconds=${2:-60}
work=${ZENTA_FUZZ_DIR:-$root/build/fuzz-profile}
mkdir -p "$work/artifacts"

cxx="clang++"
if command -v ccache >/dev/null 2>&1; then
  cxx="env CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 ccache clang++"
fi
flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# Compiled one file at a time, so the compiler cache can keep each.
$cxx $flags -I"$root" -c "$root/tests/fuzz/ProfileReaderFuzz.cpp" -o "$work/ProfileReaderFuzz.o"
$cxx $flags -I"$root" -c "$root/zentasys/frame/IniText.cpp" -o "$work/IniText.o"
clang++ $flags "$work/ProfileReaderFuzz.o" "$work/IniText.o" -o "$work/ProfileReaderFuzz"

# libFuzzer adds what it finds to the first corpus folder: a fresh one each run.
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
cp "$root"/tests/fixtures/flights/*.flt "$work/corpus/"
printf '[A]\r\nx = 1\r\n;c=2\r\n[a]\r\nx=3' > "$work/corpus/small.ini"

"$work/ProfileReaderFuzz" -runs="$runs" -max_total_time="$seconds" -max_len=16384 -seed=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" 2>"$work/fuzz.log" || {
  tail -n 40 "$work/fuzz.log"
  echo "fuzz-profile: FAILED; the input is in $work/artifacts/" >&2
  exit 1
}
done_runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$work/fuzz.log" | tail -n 1)
echo "fuzz-profile: ${done_runs:-the runs} clean (at most $runs runs or $seconds s; log: $work/fuzz.log)"
