#!/bin/sh
# expect-failure.sh <extended-regex> <command> [args...]
# Passes when the command fails and its output (both streams, joined into one
# line) matches the pattern.
set -u
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ $status -eq 0 ]; then
  echo "expect-failure.sh: the command succeeded" >&2
  exit 1
fi
if ! printf '%s' "$output" | tr '\n' ' ' | grep -Eq -- "$pattern"; then
  echo "expect-failure.sh: output does not match: $pattern" >&2
  exit 1
fi
