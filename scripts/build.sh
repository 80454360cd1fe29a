#!/usr/bin/env bash
# Configures and builds one preset (native, native-asan, windows-x86, windows-x64).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
cmake --preset "$preset" > "build-$preset.configure.log" 2>&1 || { cat "build-$preset.configure.log"; exit 1; }
rm -f "build-$preset.configure.log"
cmake --build --preset "$preset" -j "$(nproc)"
