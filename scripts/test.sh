#!/usr/bin/env bash
# Sets up what is missing, builds every flavour and runs every test:
#   native       unit, integration and scenario tests (ctest)
#   native-asan  the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   windows-x64  the Windows back-ends and the module under wine64 (ctest)
#   windows-x86  the shipping DLLs, checked with objdump
#   fuzzing      the profile-file reader under libFuzzer, a fixed number of runs
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Totals over every step: a ctest run counts its tests, any other step one.
passed=0
failed=0
counted=0
step() {
  local name=$1
  shift
  echo "=== $name"
  counted=0
  if "$@"; then
    [ "$counted" -eq 1 ] || passed=$((passed + 1))
  else
    echo "=== $name FAILED"
    [ "$counted" -eq 1 ] || failed=$((failed + 1))
  fi
}

run_ctest() {
  local preset=$1 log
  scripts/build.sh "$preset" || return 1
  log=$(mktemp)
  local status=0
  ctest --preset "$preset" 2>&1 | tee "$log" || status=1
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  # "NN% tests passed, F tests failed out of T"
  local summary total bad
  summary=$(grep -E 'tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$summary" ]; then
    total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
    bad=$(echo "$summary" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    counted=1
  fi
  return $status
}

check_dlls() {
  scripts/build.sh windows-x86 && scripts/check-windows-x86.sh build/windows-x86
}

step "native tests" run_ctest native
step "sanitizer tests" run_ctest native-asan
step "windows-x64 tests under wine64" run_ctest windows-x64
# The traffic screens' two canvases against each other: Cairo here, GDI+ as the
# windows-x64 tests drew the same scene under wine (needed now, not skipped).
cairo_vs_gdiplus() {
  ZENTA_REQUIRE_GDIPLUS_SCENE=1 build/native/tests/trafficscope/trafficscope_canvas_tests --gtest_brief=1
}
step "Cairo against GDI+ pictures" cairo_vs_gdiplus
step "windows-x86 shipping DLLs" check_dlls
step "profile reader fuzzing" scripts/fuzz-profile.sh

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
