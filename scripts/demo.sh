#!/usr/bin/env bash
# The main job: sets up what is missing, builds the modules (the shipping
# Windows DLLs into dist/, the Linux modules and simhost), and flies the demo
# flight in simhost with every module loaded. Prints the run's summary and
# where its report and outputs went; the build tools' output goes to
# build/demo-build.log (shown when a build fails).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p build
log=build/demo-build.log
: >"$log"
# build <what> <preset> [targets...]: quiet unless it fails.
build() {
  local what=$1 start=$SECONDS
  shift
  if ! scripts/build.sh "$@" >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "demo: building $what failed (the whole output: $log)"
    exit 1
  fi
  echo "demo: built $what ($((SECONDS - start)) s)"
}
build "the Linux modules and simhost" native
# The shipping DLLs only: the flavour's tests are the test command's business.
build "the shipping 32-bit DLLs" windows-x86 zentasys navcomplex trafficscope zenta-check

# The gauge files, the aircraft author's checker (docs/checker.md) and the
# readme, checked as a user receives them.
scripts/make-dist.sh build/windows-x86 dist >>"$log" 2>&1 || {
  tail -n 20 "$log"
  echo "demo: dist/ is not as shipped (the whole output: $log)"
  exit 1
}

out=${DEMO_OUT:-$PWD/demo-out}
rm -rf "$out"
modules=()
for module in zentasys navcomplex trafficscope; do
  modules+=(--module "build/native/$module/$module.so")
done

# The example aircraft as the build assembled it: config, sound definitions, synthesised waves.
echo "demo: flying examples/demo.scenario (900 simulated seconds)"
build/native/simhost/simhost run "${modules[@]}" \
  --scenario examples/demo.scenario --aircraft build/native/example-aircraft --out "$out"

echo "demo: the panel state the modules stored in the saved flight (first lines):"
build/native/simhost/simhost show-flight "$out/sim/Flights/Demo saved.flt" | head -n 12
echo "demo: shipping files in $PWD/dist:"
file dist/* 2>/dev/null || true
echo "demo: the flight's report, to open in a browser: $out/report.html"
