#!/bin/sh
# Builds the sound-definition fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs a fixed number of
# inputs on each, bounded in time as well: the definition file reader (seeded
# with the example aircraft's definitions) and the condition parser, each from
# a fresh corpus every time. Exits non-zero when an input crashes or breaks a
# rule.
#   scripts/fuzz-sound.sh [runs] [seconds]   (default 200000 conditions, a quarter as many
#                                             files; at most 60 s a target)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200000}
seconds=${2:-60}
work=${ZENTA_FUZZ_DIR:-$root/build/fuzz-sound}
rm -rf "$work/definitions" "$work/conditions"
mkdir -p "$work/definitions" "$work/conditions" "$work/artifacts"

flags="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
common="$root/zentasys/frame/IniText.cpp $root/zentasys/sound/SndCondition.cpp"
# shellcheck disable=SC2086
clang++ $flags "$root/tests/fuzz/SoundDefinitionsFuzz.cpp" $common \
  "$root/zentasys/sound/SndDefinitionFile.cpp" "$root/zentasys/sound/SndEntry.cpp" \
  "$root/platform/FileStore.cpp" "$root/platform/posix/FileStore.cpp" -o "$work/SoundDefinitionsFuzz"
# shellcheck disable=SC2086
clang++ $flags "$root/tests/fuzz/SoundConditionFuzz.cpp" $common -o "$work/SoundConditionFuzz"

cp "$root/examples/aircraft/Config/sounds.ini" "$work/definitions/"
printf '[a]\nfile=x.wav\ntype=0\nnumoftokens=12\ntoken10=T\nexpr10=&gt 1 5\ncheckflag=a, b,,c\n' \
  > "$work/definitions/small.ini"
printf 'x &eq -1.5e3' > "$work/conditions/seed"

# A file input costs far more than a condition (every section read, every
# pair of "numoftokens"): a quarter of the runs, files up to 4 KB.
"$work/SoundDefinitionsFuzz" -runs="$((runs / 4))" -max_total_time="$seconds" -max_len=4096 -seed=1 \
  -artifact_prefix="$work/artifacts/" "$work/definitions"
"$work/SoundConditionFuzz" -runs="$runs" -max_total_time="$seconds" -max_len=512 -seed=1 \
  -artifact_prefix="$work/artifacts/" "$work/conditions"
echo "fuzz-sound: up to $((runs / 4)) definition files and $runs conditions (at most $seconds s each), clean"
