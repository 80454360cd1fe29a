#!/bin/sh
# What a newcomer meets on simhost's command line:
#   1. --help and COMMAND --help exit 0 and name every command and option;
#   2. each scenario mistake is an error before the first frame (exit 1,
#      nothing flown), naming its line: a statement after the duration, a
#      typo of a named variable (with the registered name it is nearest), a
#      display parameter and a display property the display did not declare,
#      a unit, a display the module has no callback for, a read-only
#      property, numbers out of range or beyond a double, two displays of one
#      name, a name with blanks unquoted, an unknown verb, a token the flight
#      model writes;
#   3. a minimal scenario (one module, one statement, no flight) runs, exit 0,
#      with no exit save and a report; a shorter --seconds says how many
#      statements it does not reach;
#   4. the modules' error findings are listed, and fail the run with --strict.
# usage: cli-checks.sh <simhost> <work-dir> <zentasys> <trafficscope> <finding-module>
set -u
simhost=$1
work=$2
zentasys=$3
trafficscope=$4
finding=$5

# shellcheck source=tests/simhost/cli-lib.sh
. "$(dirname "$0")/cli-lib.sh"
fresh_folder "$work"

# 1. Help.
for args in "--help" "help" "run --help" "show-flight --help" "help run"; do
  # shellcheck disable=SC2086
  "$simhost" $args >"$work/help.txt" 2>&1 || fail "simhost $args: exit status $?"
done
"$simhost" --help >"$work/help.txt" 2>&1
for word in "simhost run" "simhost show-flight" --module --scenario --out --aircraft --seconds --rate --sound --keep-flights \
  --strict "default: simhost-out" "default: 30" "default: wav" "docs/scenarios.md"; do
  grep -q -e "$word" "$work/help.txt" || fail "--help does not mention $word"
done
"$simhost" run >/dev/null 2>&1
[ $? -eq 2 ] || fail "simhost run without modules: not exit status 2"

# 2. Mistakes, each alone in an otherwise good scenario: "name|scenario lines|what stderr must say".
n=0
while IFS='|' read -r name lines expected; do
  n=$((n + 1))
  dir="$work/mistake-$n"
  mkdir -p "$dir"
  printf 'duration 1\ndisplay tcas TrafficMap tcas 64 64\n%b\n' "$lines" >"$dir/s.scenario"
  "$simhost" run --module "$zentasys" --module "$trafficscope" --scenario "$dir/s.scenario" --out "$dir/out" \
    >"$dir/stdout.txt" 2>"$dir/stderr.txt"
  status=$?
  [ $status -eq 1 ] || fail "$name: exit status $status, not 1"
  grep -q -e "$expected" "$dir/stderr.txt" || fail "$name: stderr does not say '$expected': $(cat "$dir/stderr.txt")"
  [ ! -e "$dir/out/trace.csv" ] || fail "$name: flown anyway (trace.csv written)"
done <<'EOF_CASES'
a save after the duration|at 5 save Late|line 3: 'at 5 save Late' comes after the scenario's duration (1 s)
a typo of a named variable|at 0.5 set "bat sw 1" 1|line 3: no module registered a named variable "bat sw 1"; nearest registered: "bat sw1"
a display parameter not declared|display-param tcas Rnage 10|line 3: display-param tcas Rnage: the display declared no such parameter; nearest declared: "Range"
a display property unknown|at 0.5 display tcas Rnage 10|display tcas has no property "Rnage"
a display never made|at 0.5 display radar Range 10|no display named "radar"
a wrong unit|at 0.5 set "bat sw1" 1 metres|line 3: unknown units 'metres'; nearest: "meters"
a display without its module's callback|display radar RadarMap radar 64 64|line 3: display radar: no panel callback registered as 'RadarMap'; registered: "ITrafficInfo", "TrafficMap"
a read-only property|at 0.5 display tcas Selected 2|line 3: display tcas's property "Selected" is read-only
a text property|at 0.5 display tcas ToolTip 2|line 3: display tcas's property "ToolTip" holds no number
a latitude beyond the pole|aircraft 95 37 60 200|line 3: latitude 95 is outside -90..90
a latitude that overflows an angle|aircraft 1e300 37 60 200|line 3: latitude 1e+300 is outside -90..90
not a number|at 0.5 set "bat sw1" nan|line 3: 'nan' is not a number
a number beyond a double|at 0.5 set "bat sw1" 1e999|line 3: '1e999' is beyond the range of a number
two displays of one name|display tcas TrafficMap radar 64 64|line 3: a second display named "tcas" (the first is on line 2)
a name with blanks, unquoted|at 0.5 set bat sw1 1|line 3: .*a name with blanks goes in double quotes: "bat sw1"
an unknown verb|at 0.5 kee KEY_GEAR_TOGGLE|line 3: unknown timed statement 'kee'; nearest: "key"
a token the flight model writes|aircraft 55 37 60 200\nat 0.5 token PLANE_ALTITUDE 100|line 4: 'at 0.5 token PLANE_ALTITUDE 100': the flight model (the aircraft of line 3) writes PLANE_ALTITUDE every frame; set it with altitude METRES
a traced name no module registered|trace "bat sw 1"|line 3: no module registered a named variable "bat sw 1"; nearest registered: "bat sw1"
a traced display property unknown|trace display tcas ToolTp|line 3: trace display tcas ToolTp: display tcas has no property "ToolTp"
a traced display never made|trace display radar Range|line 3: trace display radar Range: no display named "radar"
EOF_CASES

# 2b. A display's properties as trace columns: the text one as CSV text, the
# number one as a number, both as the panel reads them.
dir="$work/display-trace"
mkdir -p "$dir"
printf '%s\n' 'aircraft 55 37 60 200' 'duration 3' 'traffic-user 9843' 'traffic 2 "RA,85123" 2 2 9843 240 300' \
  'display tcas TrafficMap tcas 64 64' 'trace display tcas SelectedId' 'trace display tcas SelectedDist' >"$dir/s.scenario"
"$simhost" run --module "$zentasys" --module "$trafficscope" --scenario "$dir/s.scenario" --out "$dir/out" --sound none \
  >"$dir/stdout.txt" 2>&1 || fail "display trace: exit status $?: $(cat "$dir/stdout.txt")"
head -1 "$dir/out/trace.csv" | grep -q ',tcas SelectedDist (nm),tcas SelectedId,tcas SelectedDist$' ||
  fail "display trace: the header has no property columns: $(head -1 "$dir/out/trace.csv")"
# The last row: the id quoted (it holds a comma), the distance the display's own.
last=$(tail -1 "$dir/out/trace.csv")
case "$last" in
  *',"RA,85123",'[0-9]*) ;;
  *) fail "display trace: the last row holds no selected id: $last" ;;
esac
[ "$(echo "$last" | awk -F'"' '{print $3}' | tr -d ,)" = "$(echo "$last" | awk -F'"' '{print $1}' | awk -F, '{print $(NF-1)}')" ] ||
  fail "display trace: SelectedDist differs from the display's own column: $last"

# 2c. Which traffic display can be made, and which shows traffic, under each
# registration the host may keep of "ITrafficInfo" (its own, and trafficscope's).
for kept in first last; do
  dir="$work/registration-$kept"
  mkdir -p "$dir"
  printf '%s\n' 'aircraft 55 37 60 200' 'duration 4' "registration-kept $kept" 'traffic-user 9843' \
    'traffic 2 RA85123 2 2 9843 240 300' 'display map TrafficMap tcas 64 64' 'display info ITrafficInfo TCAS 64 64' \
    >"$dir/s.scenario"
  "$simhost" run --module "$zentasys" --module "$trafficscope" --scenario "$dir/s.scenario" --out "$dir/out" \
    --sound none >"$dir/stdout.txt" 2>&1
  status=$?
  if [ "$kept" = first ]; then
    # The host's object keeps the name and makes no element, so
    # ITrafficInfo:TCAS cannot be made: refused before the flight. Without it,
    # the map shows the traffic.
    [ $status -eq 1 ] || fail "registration first: exit status $status, not 1"
    grep -q "line 7: display info: 'ITrafficInfo' has no element 'TCAS'" "$dir/stdout.txt" ||
      fail "registration first: ITrafficInfo:TCAS not refused: $(cat "$dir/stdout.txt")"
    sed -i '$d' "$dir/s.scenario"
    "$simhost" run --module "$zentasys" --module "$trafficscope" --scenario "$dir/s.scenario" --out "$dir/out" \
      --sound none >"$dir/stdout.txt" 2>&1 || fail "registration first, the map alone: exit status $?"
    grep -q 'first alert at .*RA85123' "$dir/stdout.txt" || fail "registration first: the map shows no traffic"
  else
    # trafficscope's own object takes the name: both displays are made, and
    # neither finds the traffic interface (its object answers none).
    [ $status -eq 0 ] || fail "registration last: exit status $status: $(cat "$dir/stdout.txt")"
    grep -q '  display info: [1-9][0-9]* render(s)' "$dir/stdout.txt" ||
      fail "registration last: ITrafficInfo:TCAS not made: $(cat "$dir/stdout.txt")"
    grep -q 'first alert' "$dir/stdout.txt" && fail "registration last: traffic shown without the host's interface"
  fi
done

# 3. A minimal scenario: one module, one statement, no flight.
dir="$work/minimal"
mkdir -p "$dir"
printf 'duration 2\nat 1 set "bat sw1" 1\n' >"$dir/s.scenario"
"$simhost" run --module "$zentasys" --scenario "$dir/s.scenario" --out "$dir/out" >"$dir/stdout.txt" 2>"$dir/stderr.txt"
status=$?
[ $status -eq 0 ] || fail "minimal: exit status $status: $(cat "$dir/stdout.txt" "$dir/stderr.txt")"
grep -q 'NOT DONE\|exit save' "$dir/stdout.txt" && fail "minimal: a failure or an exit save: $(cat "$dir/stdout.txt")"
[ -s "$dir/out/report.html" ] || fail "minimal: no report.html"
"$simhost" run --module "$zentasys" --scenario "$dir/s.scenario" --seconds 0.5 --out "$dir/short" >"$dir/short.txt" 2>&1 ||
  fail "minimal, --seconds 0.5: exit status $?"
grep -q -e '--seconds 0.5: 1 of the scenario.s 1 timed statements come later and are not reached' "$dir/short.txt" ||
  fail "minimal, --seconds 0.5: no word of the statement not reached: $(cat "$dir/short.txt")"

# 4. Error findings, listed; with --strict a failure.
dir="$work/findings"
"$simhost" run --module "$finding" --seconds 0.1 --out "$dir" >"$dir.txt" 2>&1 || fail "findings: exit status $? without --strict"
# Findings, not lines: the listed two and the 298 of the count line (200 errors).
grep -q "the modules' log: 99 warning(s), 201 error finding(s) (--strict would fail the run)" "$dir.txt" ||
  fail "findings: the summary does not count them: $(cat "$dir.txt")"
grep -q '<span class="finding-errors">201</span> error(s), <span class="finding-warnings">99</span> warning(s)' \
  "$dir/report.html" || fail "findings: the report does not count them as the summary does"
grep -q 'error: Config.config.ini \[Autopilot\] Gain=abc' "$dir.txt" || fail "findings: the summary does not list the error"
"$simhost" run --module "$finding" --seconds 0.1 --strict --out "$dir" >"$dir.txt" 2>&1
[ $? -eq 1 ] || fail "findings: --strict did not fail the run"

[ $failures -eq 0 ] || exit 1
echo "cli-checks.sh: all clean"
