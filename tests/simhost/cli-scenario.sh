#!/bin/sh
# Scenario statements and run folders through simhost's command line, with
# an author's own sound definitions (fixture/author-sounds.ini):
#   1. the starting state: "at 0" is in force before the modules load (a
#      sound on the state before it never plays), and the view starts in the
#      cockpit (a wave heard outside only is silent until "view 1");
#   2. "at 5 key KEY_GEAR_TOGGLE" plays the gear lever's click at 5 s, and
#      "aircraft-var" sets the variable a sound is conditioned on: both in
#      sounds.csv and heard in cockpit.wav;
#   3. two runs into one --out with a wave removed from the aircraft between
#      them: the second names the missing wave; its start flight is not the
#      first run's save unless --keep-flights asks;
#   4. a scenario without "flight" saves the panel's state, also in a save
#      at its last instant, and the summary says what each save holds.
# usage: cli-scenario.sh <simhost> <source-dir> <work-dir> <example-aircraft> <zentasys>
set -u
simhost=$1
source=$2
work=$3
example=$4
zentasys=$5

# shellcheck source=tests/simhost/cli-lib.sh
. "$(dirname "$0")/cli-lib.sh"
fresh_folder "$work"

# The RMS amplitude of cockpit.wav from START for LENGTH seconds.
rms() {
  sox "$1" -n trim "$2" "$3" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}
# True when the number $1 is above $2.
above() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 > b + 0) }'
}

aircraft="$work/aircraft"
cp -r "$example" "$aircraft"
cp "$source/tests/simhost/fixture/author-sounds.ini" "$aircraft/Config/sounds.ini"

# 1 and 2.
cat >"$work/sounds.scenario" <<'EOS'
duration 10
at 0 token LANDING_LIGHTS 1
at 5 key KEY_GEAR_TOGGLE
at 7 aircraft-var XML_FLAPS_HANDLE_PERCENT 50
at 9 view 1
EOS
out="$work/sounds"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/sounds.scenario" --out "$out" \
  >"$out.txt" 2>&1 || fail "sounds: exit status $?: $(cat "$out.txt")"
csv="$out/sounds.csv"
grep -q '^  key events sent by the scenario: 1$' "$out.txt" || fail "the summary does not count the scenario's key event: $(cat "$out.txt")"
grep -q ',Lights off,' "$csv" && fail "the sound on the state before 'at 0' played: $(grep 'Lights off' "$csv")"
grep -q '^5\.0[0-9]*,Gear lever,click.wav,play,' "$csv" || fail "no gear click at 5 s in sounds.csv: $(cat "$csv")"
[ "$(grep -c ',Gear lever,' "$csv")" -eq 1 ] || fail "the gear lever clicked more than once: $(cat "$csv")"
grep -q '^7\.0[0-9]*,Flaps,chime.wav,play,' "$csv" || fail "no flaps chime at 7 s in sounds.csv: $(cat "$csv")"
grep -q '^0*\.[0-9]*,Outside,wind.wav,play-unless-playing,' "$csv" || fail "the outside wind never started: $(cat "$csv")"
wav="$out/cockpit.wav"
if [ -s "$wav" ]; then
  quiet=$(rms "$wav" 1 3.9)
  above "$quiet" 0.001 && fail "cockpit.wav is not silent from 1 to 4.9 s in the cockpit (RMS $quiet)"
  click=$(rms "$wav" 5.0 0.1)
  above "$click" 0.01 || fail "the gear click is not heard at 5 s (RMS $click)"
  chime=$(rms "$wav" 7.0 0.3)
  above "$chime" 0.01 || fail "the flaps chime is not heard at 7 s (RMS $chime)"
  between=$(rms "$wav" 7.8 1.1)
  above "$between" 0.001 && fail "cockpit.wav is not silent from 7.8 to 8.9 s (RMS $between)"
  wind=$(rms "$wav" 9.2 0.5)
  above "$wind" 0.01 || fail "the outside wind is not heard from the outside view at 9 s (RMS $wind)"
else
  fail "no cockpit.wav: $(cat "$out.txt")"
fi

# 3. Two runs into one folder; the click removed from the aircraft between them.
cat >"$work/saves.scenario" <<'EOS'
duration 2
at 1 key KEY_GEAR_TOGGLE
at 1.5 save "Saved A"
EOS
out="$work/twice"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/saves.scenario" --out "$out" \
  >"$out.1.txt" 2>&1 || fail "first run: exit status $?: $(cat "$out.1.txt")"
[ -f "$out/sim/Ralvi/Zenta/Sound/click.wav" ] || fail "first run: no click.wav in the aircraft's copy"
[ -f "$out/sim/Flights/Saved A.flt" ] || fail "first run: no saved flight"
grep -q 'click.wav' "$out/modules.log" && fail "first run: the log names click.wav: $(grep click.wav "$out/modules.log")"
touch "$out/mine.txt"  # not simhost's: stays
rm "$aircraft/Sound/click.wav"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/saves.scenario" --out "$out" \
  >"$out.2.txt" 2>&1 || fail "second run: exit status $?: $(cat "$out.2.txt")"
[ -e "$out/sim/Ralvi/Zenta/Sound/click.wav" ] && fail "second run: the earlier run's click.wav is still in the aircraft's copy"
grep -q 'click.wav' "$out/modules.log" || fail "second run: the log does not name the missing click.wav"
grep -q 'error: .*\[Gear lever\] file names click.wav, which is not a wave of the sound folder' "$out.2.txt" ||
  fail "second run: the summary does not name the missing click.wav: $(cat "$out.2.txt")"
[ -f "$out/mine.txt" ] || fail "second run: a file simhost did not write was removed"
# A start flight from an earlier run only when asked for.
printf 'flight "Saved A"\nduration 1\n' >"$work/start.scenario"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/start.scenario" --out "$out" \
  >"$out.3.txt" 2>&1
status=$?
[ $status -eq 1 ] || fail "an earlier run's flight as the start flight: exit status $status, not 1"
grep -q 'line 1: flight "Saved A": no such flight' "$out.3.txt" ||
  fail "an earlier run's flight as the start flight: not refused with its line: $(cat "$out.3.txt")"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/saves.scenario" --out "$out" >/dev/null 2>&1
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/start.scenario" --out "$out" \
  --keep-flights >"$out.4.txt" 2>&1 || fail "--keep-flights: exit status $?: $(cat "$out.4.txt")"
grep -q 'restoring the systems from .*Saved A.flt$' "$out/modules.log" ||
  fail "--keep-flights: the module did not start from the kept flight: $(grep restoring "$out/modules.log")"

# An aircraft put into the simulator folder by hand stays; the flights a run saved there do not.
out="$work/by-hand"
mkdir -p "$out/sim/Ralvi"
cp -r "$aircraft" "$out/sim/Ralvi/Zenta"
for n in 1 2; do
  "$simhost" run --module "$zentasys" --scenario "$work/saves.scenario" --out "$out" >"$out.$n.txt" 2>&1 ||
    fail "by hand, run $n: exit status $?: $(cat "$out.$n.txt")"
  [ -f "$out/sim/Ralvi/Zenta/Config/sounds.ini" ] || fail "by hand, run $n: the aircraft put there by hand went"
done
[ -f "$out/sim/Flights/Saved A.flt" ] || fail "by hand, run 2: no saved flight"
printf 'duration 1\n' >"$work/nosave.scenario"
"$simhost" run --module "$zentasys" --scenario "$work/nosave.scenario" --out "$out" >"$out.3.txt" 2>&1 ||
  fail "by hand, run 3: exit status $?"
[ -e "$out/sim/Flights/Saved A.flt" ] && fail "by hand: an earlier run's saved flight is still there"
[ -f "$out/sim/Ralvi/Zenta/Config/sounds.ini" ] || fail "by hand, run 3: the aircraft put there by hand went"

# 4. No "flight": its saves, the last at the run's last instant, keep the panel's state.
cat >"$work/noflight.scenario" <<'EOS'
duration 3
at 1 set "bat sw1" 1
at 2 save First
at 3 save Last
EOS
out="$work/noflight"
"$simhost" run --module "$zentasys" --aircraft "$aircraft" --scenario "$work/noflight.scenario" --out "$out" \
  >"$out.txt" 2>&1 || fail "no flight: exit status $?: $(cat "$out.txt")"
for name in First Last; do
  "$simhost" show-flight "$out/sim/Flights/$name.flt" >"$out.$name.txt" 2>&1
  grep -q '^bat sw1=1' "$out.$name.txt" || fail "no flight: $name.flt does not keep \"bat sw1\": $(cat "$out.$name.txt")"
  grep -q "flight saved: .*$name.flt (\[Ralvi Zenta\] with [1-9][0-9]* value(s))" "$out.txt" ||
    fail "no flight: the summary does not say what $name.flt holds: $(grep 'flight saved' "$out.txt")"
done

[ $failures -eq 0 ] || exit 1
echo "cli-scenario.sh: all clean"
