#!/bin/sh
# Builds the profile-file fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs a fixed number of inputs, seeded with
# the real flight files. Exits non-zero when an input crashes or breaks a rule.
#   scripts/fuzz-profile.sh [runs]        (default 200000)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-200000}
work=${ZENTA_FUZZ_DIR:-$root/build/fuzz-profile}
mkdir -p "$work/corpus" "$work/artifacts"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/tests/fuzz/ProfileReaderFuzz.cpp" "$root/zentasys/frame/IniText.cpp" \
  -o "$work/ProfileReaderFuzz"

cp "$root"/tests/fixtures/flights/*.flt "$work/corpus/"
printf '[A]\r\nx = 1\r\n;c=2\r\n[a]\r\nx=3' > "$work/corpus/small.ini"

# The corpus folder holds copies of the seeds; libFuzzer adds the inputs it finds there.
"$work/ProfileReaderFuzz" -runs="$runs" -max_len=16384 -seed=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
echo "fuzz-profile: $runs runs clean"
