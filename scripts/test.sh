#!/usr/bin/env bash
# Sets up what is missing, builds every flavour and runs every test:
#   native       unit, integration and scenario tests (ctest)
#   native-asan  the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   windows-x64  the Windows back-ends and the modules under wine64 (ctest)
#   windows-x86  the shipping DLLs, checked with objdump; their tests and the
#                32-bit simhost under wine32 where this machine runs 32-bit
#                code (else those tests are reported as skipped)
#   fuzzing      every libFuzzer target (scripts/fuzz.sh): its regression inputs,
#                then 15 s of fuzzing each
#   soak         a shortened soak (scripts/soak.sh) under the sanitizers and without
#   report       the demo flight's report.html in headless Chromium (skipped
#                where Chromium cannot run)
# Compiles go through ccache when it is installed (cmake/Ccache.cmake), builds
# and tests use every core. Fuzzing, one process per target and as many at
# once as the machine has cores, runs beside the Windows steps, whose tests
# spend much of their time starting wine; the two soaks run side by side.
# Each step says how long it took.
#   scripts/test.sh           every step
#   scripts/test.sh --quick   the native build and its tests only (the
#                             edit-compile-test loop)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
case ${1:-} in
  "") ;;
  --quick) quick=1 ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
esac
scripts/setup.sh

jobs=$(nproc)
presets=(native native-asan windows-x64 windows-x86)
[ "$quick" -eq 1 ] && presets=(native)

# Totals over every step: a ctest run counts its tests, any other step one.
passed=0
failed=0
skipped=0
counted=0
step() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  counted=0
  if "$@"; then
    [ "$counted" -eq 1 ] || passed=$((passed + 1))
    echo "=== $name: $((SECONDS - start)) s"
  else
    echo "=== $name FAILED after $((SECONDS - start)) s"
    [ "$counted" -eq 1 ] || failed=$((failed + 1))
  fi
}

# A step that runs beside the following ones: its output goes to a log, shown
# when the step is collected, with its own time and result.
declare -A beside_pid beside_log
step_beside() {
  local name=$1
  shift
  beside_log[$name]=build/step-${name// /-}.log
  (
    start=$SECONDS
    status=0
    "$@" >"${beside_log[$name]}" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"${beside_log[$name]}.status"
  ) &
  beside_pid[$name]=$!
  echo "=== $name: started beside the next steps (log: ${beside_log[$name]})"
}
collect_beside() {
  local name=$1 status seconds
  wait "${beside_pid[$name]}" || true
  read -r status seconds <"${beside_log[$name]}.status"
  echo "=== $name (ran beside the steps above)"
  cat "${beside_log[$name]}"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "=== $name: $seconds s"
  else
    failed=$((failed + 1))
    echo "=== $name FAILED after $seconds s"
  fi
}

# Configuring runs one process per tree, mostly waiting on compiler checks:
# the four trees are configured at once. A tree that fails shows its log.
configure_all() {
  local preset status=0
  local -A pid
  mkdir -p build
  for preset in "${presets[@]}"; do
    cmake --preset "$preset" >"build/configure-$preset.log" 2>&1 &
    pid[$preset]=$!
  done
  for preset in "${presets[@]}"; do
    if ! wait "${pid[$preset]}"; then
      cat "build/configure-$preset.log"
      status=1
    fi
  done
  return $status
}

run_ctest() {
  local preset=$1 log
  cmake --build --preset "$preset" -j "$jobs" || return 1
  log=$(mktemp)
  local status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log" || status=1
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  # "NN% tests passed, F tests failed out of T"
  local summary total bad
  summary=$(grep -E 'tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  # ctest counts a skipped test as not failed: take the skipped ones out of the passed.
  local skips
  skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log" || true)
  rm -f "$log"
  if [ -n "$summary" ]; then
    total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
    bad=$(echo "$summary" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
    counted=1
  fi
  return $status
}

# 32-bit Windows programs run here where the kernel executes i386 code, or
# where scripts/setup.sh registered qemu-i386 for it (wine32's launcher is
# itself a 32-bit program). ZENTA_I386_ROUTE (auto, native, qemu; see
# scripts/setup.sh) forces one route: qemu invokes the emulator for the test
# programs (scripts/wine-run.sh) even where the kernel runs them, native
# never takes it.
i386_route=${ZENTA_I386_ROUTE:-auto}
qemu_i386=/opt/zenta-qemu/qemu-i386
i386_registered() {
  [ -f /proc/sys/fs/binfmt_misc/zenta-i386 ] && head -n 1 /proc/sys/fs/binfmt_misc/zenta-i386 | grep -qx enabled
}
runs_32bit_code() {
  case $i386_route in
    qemu) i386_registered && /usr/lib/wine/wine --version >/dev/null 2>&1 && return 0
      [ -x "$qemu_i386" ] && "$qemu_i386" /usr/lib/wine/wine --version >/dev/null 2>&1 ;;
    native) ! i386_registered && /usr/lib/wine/wine --version >/dev/null 2>&1 ;;
    *) /usr/lib/wine/wine --version >/dev/null 2>&1 ;;
  esac
}
# The route the windows-x86 step takes, in words.
i386_route_taken() {
  if i386_registered; then
    echo "through qemu-i386 registered with binfmt_misc ($("$qemu_i386" --version | head -n 1)), as this kernel refuses i386 programs"
  elif [ "$i386_route" = qemu ]; then
    echo "through qemu-i386 invoked for each test program (ZENTA_I386_ROUTE=qemu;" \
      "$("$qemu_i386" --version | head -n 1)); nothing registered, the machine's other i386 programs run natively"
  else
    echo "natively (the kernel runs i386 programs)"
  fi
}

# The shipping DLLs are checked in any case; their tests, and the demo flight
# flown with them in the 32-bit simhost against the native run, run under
# wine32 where the machine can, and are counted as skipped where it cannot.
windows_x86() {
  local modules status=0 count start
  modules="zentasys navcomplex trafficscope"
  if runs_32bit_code; then
    echo "windows-x86: 32-bit programs run $(i386_route_taken)"
    start=$SECONDS
    run_ctest windows-x86 || status=1
    echo "windows-x86: ctest under wine32 $((SECONDS - start)) s"
    start=$SECONDS
    if scripts/demo-x86.sh build/demo-x86; then
      passed=$((passed + 1))
    else
      echo "windows-x86: the demo flown with the shipping DLLs does not agree with the native run"
      failed=$((failed + 1))
      status=1
    fi
    echo "windows-x86: demo flight with the shipping DLLs $((SECONDS - start)) s"
    ZENTA_WINEARCH=win32 WINEPREFIX=$PWD/build/windows-x86/wineprefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  else
    # shellcheck disable=SC2086
    cmake --build --preset windows-x86 -j "$jobs" --target $modules || return 1
    count=$(ctest --preset windows-x86 -N 2>/dev/null | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p')
    echo "windows-x86: /usr/lib/wine/wine does not start on the $i386_route route (see scripts/setup.sh's lines" \
      "above); ${count:-0} tests under wine32 and the demo skipped"
    skipped=$((skipped + ${count:-0} + 1))
  fi
  scripts/check-windows-x86.sh build/windows-x86 || status=1
  return $status
}

# Creating the Windows tests' wine prefixes takes a while, much of it waiting
# (the 32-bit one, emulated where the kernel refuses i386 code, half a
# minute): they are made now, one after the other, in the background, while
# the native flavours build. scripts/wine-run.sh creates a prefix once, under
# a lock, so the tests' own setup step simply finds it ready (or waits for it).
warm_wine_prefixes() {
  sh scripts/wine-run.sh build/windows-x64/wineprefix >/dev/null 2>&1 || true
  if runs_32bit_code; then
    ZENTA_WINEARCH=win32 sh scripts/wine-run.sh build/windows-x86/wineprefix >/dev/null 2>&1 || true
  fi
}

started=$SECONDS
step "configure every flavour" configure_all
if [ "$quick" -eq 1 ]; then
  step "native tests" run_ctest native
  echo "test command (--quick): $((SECONDS - started)) s"
  echo "tests: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
  exit
fi
warm_wine_prefixes &
prefix_job=$!
step "native tests" run_ctest native
step "sanitizer tests" run_ctest native-asan
step_beside "fuzzing every target" scripts/fuzz.sh
step "windows-x64 tests under wine64" run_ctest windows-x64
# The traffic screens' two canvases against each other: Cairo here, GDI+ as the
# windows-x64 tests drew the same scene under wine (needed now, not skipped).
cairo_vs_gdiplus() {
  ZENTA_REQUIRE_GDIPLUS_SCENE=1 build/native/tests/trafficscope/trafficscope_canvas_tests --gtest_brief=1
}
step "Cairo against GDI+ pictures" cairo_vs_gdiplus
step "windows-x86 shipping DLLs and their tests under wine32" windows_x86
# The demo flight's report.html in headless Chromium, checked against the raw
# outputs (tests/report/check_report.py); its screenshots go to docs/pictures/.
# Then a short flight with a pause (tests/report/pause.scenario), whose report
# must keep every plot and lane on simulated time.
# Where Chromium cannot run the step counts as skipped, never as passed.
report_in_browser() {
  local out=build/native/report-check status=0
  cmake --build --preset native -j "$jobs" --target simhost zentasys navcomplex trafficscope example_aircraft \
    >/dev/null || return 1
  local scenario shot
  for scenario in examples/demo.scenario tests/report/pause.scenario; do
    out=build/native/report-check-$(basename "$scenario" .scenario)
    shot=docs/pictures/report.png
    [ "$scenario" = examples/demo.scenario ] || shot=$out/report.png
    rm -rf "$out"
    build/native/simhost/simhost run --module build/native/zentasys/zentasys.so \
      --module build/native/navcomplex/navcomplex.so --module build/native/trafficscope/trafficscope.so \
      --scenario "$scenario" --aircraft build/native/example-aircraft --out "$out" >"$out.txt" || {
      cat "$out.txt"
      return 1
    }
    /usr/bin/python3 tests/report/check_report.py "$out" "$scenario" "$shot" || status=$?
    [ "$status" -eq 0 ] || break
  done
  if [ "$status" -eq 77 ]; then
    skipped=$((skipped + 1))
    counted=1
    return 0
  fi
  return "$status"
}
step "report in headless Chromium" report_in_browser
collect_beside "fuzzing every target"
wait "$prefix_job" || true
# Four simulated minutes under AddressSanitizer and LeakSanitizer (every save
# holding every key), six without sanitizers (memory flat after two), side by
# side; the sanitized one's output follows the other's.
soak_short() {
  local log=build/soak-native-asan.txt asan=0 plain=0 pid
  scripts/soak.sh --minutes 4 --rate 10 --save-every 60 --preset native-asan >"$log" 2>&1 &
  pid=$!
  scripts/soak.sh --minutes 6 --rate 10 --save-every 60 --preset native || plain=$?
  wait "$pid" || asan=$?
  cat "$log"
  [ "$plain" -eq 0 ] && [ "$asan" -eq 0 ]
}
step "shortened soak" soak_short

[ -d ../shared/data/flights ] ||
  echo "note: no real flight files at ../shared/data/flights: the profile tests over them were skipped"
echo "test command: $((SECONDS - started)) s"
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
