#!/usr/bin/env bash
# The main job: sets up what is missing, builds the modules (the shipping
# Windows DLLs into dist/, the Linux modules and simhost), and flies the demo
# flight in simhost with every module loaded. Prints where the outputs went.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh native
# The shipping DLLs only: the flavour's tests are the test command's business.
shipping=(zentasys navcomplex)
[ -d trafficscope ] && shipping+=(trafficscope)
scripts/build.sh windows-x86 "${shipping[@]}"

mkdir -p dist
for module in zentasys navcomplex trafficscope; do
  dll=build/windows-x86/$module/$module.dll
  [ -f "$dll" ] && cp "$dll" dist/
done

out=${DEMO_OUT:-$PWD/demo-out}
rm -rf "$out"
modules=()
for module in zentasys navcomplex trafficscope; do
  so=build/native/$module/$module.so
  [ -f "$so" ] && modules+=(--module "$so")
done

# The example aircraft as the build assembled it: config, sound definitions, synthesised waves.
build/native/simhost/simhost run "${modules[@]}" \
  --scenario examples/demo.scenario --aircraft build/native/example-aircraft --out "$out"

echo "demo: the panel state the modules stored in the saved flight (first lines):"
build/native/simhost/simhost show-flight "$out/sim/Flights/Demo saved.flt" | head -n 12
echo "demo: shipping DLLs in $PWD/dist:"
ls -1 dist/
file dist/*.dll 2>/dev/null || true
echo "demo: cockpit sound of the flight: $out/cockpit.wav"
echo "demo: outputs in $out"
