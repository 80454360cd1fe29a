#!/usr/bin/env bash
# Configures and builds one preset (native, native-asan, windows-x86, windows-x64)
# on every core; compiles go through ccache when it is installed.
#   build.sh <preset> [<target>...]   (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
mkdir -p build
log="build/configure-$preset.log"
cmake --preset "$preset" >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
