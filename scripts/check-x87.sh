#!/bin/sh
# Checks that the modules' own code does no x87 arithmetic: the shipping
# flavour computes floating point in SSE2, so its results do not depend on the
# precision the host process set on the x87 unit.
#   usage: check-x87.sh <objdump> <object files...>
# x87 loads and stores stay (the 32-bit ABI returns a double in ST(0), and a
# double goes in and out unchanged at any precision); arithmetic the
# precision rounds (add, subtract, multiply, divide, square root) and the
# unit's other computing instructions are named with their object file.
set -u
objdump=$1
shift
pattern='[[:space:]](fi?add|faddp|fi?sub|fsubp|fi?subr|fsubrp|fi?mul|fmulp|fi?div|fdivp|fi?divr|fdivrp|fsqrt|fprem1?|fsin|fcos|fsincos|fptan|fpatan|f2xm1|fyl2x|fyl2xp1|fscale|frndint)[[:space:]lsqt]'
status=0
for object in "$@"; do
  found=$("$objdump" -d --no-show-raw-insn "$object" | grep -E "$pattern" | head -n 5)
  if [ -n "$found" ]; then
    echo "check-x87.sh: $object does x87 arithmetic:"
    echo "$found"
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-x87.sh: $# object files, no x87 arithmetic"
exit $status
