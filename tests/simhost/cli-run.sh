#!/bin/sh
# The simhost command line flies the demo scenario with the modules given,
# into an output folder whose path holds a quote and a space:
#   1. as installed: exit 0, no module leaves anything registered, and the
#      plots are made when gnuplot is installed (the summary says why not
#      otherwise);
#   2. with gnuplot out of reach (PATH empty): exit 0, the trace written and
#      the summary saying there are no plots.
# usage: cli-run.sh <simhost> <source-dir> <work-dir> <module>...
set -u
simhost=$1
source=$2
work=$3
shift 3

# shellcheck source=tests/simhost/cli-lib.sh
. "$(dirname "$0")/cli-lib.sh"

modules=
for module in "$@"; do modules="$modules --module $module"; done

# run <label> <out-dir> [env assignments...]: runs simhost, keeping its
# summary in $out/summary.txt and its stderr in $out/stderr.txt.
run() {
  label=$1
  out=$2
  shift 2
  fresh_folder "$out"
  # shellcheck disable=SC2086 # module paths hold no blanks; the out path is quoted
  env "$@" "$simhost" run $modules --scenario "$source/examples/demo.scenario" \
    --aircraft "$source/examples/aircraft" --seconds 20 --out "$out" >"$out.summary.txt" 2>"$out.stderr.txt"
  status=$?
  [ $status -eq 0 ] || fail "$label: exit status $status: $(cat "$out.stderr.txt")"
  grep -q '^  left registered by the modules after deinit: 0$' "$out.summary.txt" ||
    fail "$label: the summary names something a module left registered: $(grep -A3 'left registered' "$out.summary.txt")"
  if grep -q 'registered after its deinit' "$out.stderr.txt"; then
    fail "$label: stderr names a leftover: $(cat "$out.stderr.txt")"
  fi
  [ -s "$out/trace.csv" ] || fail "$label: no trace.csv in $out"
}

is_png() {
  [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
}

out="$work/out dir/it's here"
run "as installed" "$out" "PATH=${PATH}"
if command -v gnuplot >/dev/null 2>&1; then
  grep -q '(plots: track.png .*trace.png)' "$out.summary.txt" || fail "gnuplot installed, but no plots: $(cat "$out.summary.txt")"
  for png in track.png trace.png; do
    is_png "$out/$png" || fail "$out/$png is not a PNG picture"
  done
else
  grep -q 'no plots: gnuplot is not installed' "$out.summary.txt" || fail "the summary does not say gnuplot is missing"
fi

out="$work/out dir/no gnuplot's here"
run "without gnuplot" "$out" "PATH=/nonexistent"
grep -q 'no plots: gnuplot is not installed' "$out.summary.txt" || fail "without gnuplot: the summary does not say so"
[ ! -e "$out/track.png" ] || fail "without gnuplot: a track.png appeared"

[ $failures -eq 0 ] || exit 1
echo "cli-run.sh: both runs clean"
