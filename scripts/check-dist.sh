#!/bin/sh
# Checks a dist/ folder as a user receives it:
#   - zentasys.gau, navcomplex.gau, trafficscope.gau: gauge modules as
#     check-dll.sh sees them (format, exports, system imports, bitmaps),
#     each with a version resource (pe-version.py --require),
#   - zenta-check.exe: a program exporting nothing, with no symbols or debug
#     sections, with a version resource,
#   - readme.txt with Windows line endings (Notepad of the simulator's era
#     shows a file of bare line feeds as one line).
# usage: check-dist.sh <dist-dir>
# Exit status 0 when every check passes, 1 with one line per failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dist=${1:?usage: check-dist.sh <dist-dir>}
OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}
command -v "$OBJDUMP" >/dev/null 2>&1 || OBJDUMP=objdump
export OBJDUMP
failures=0
fail() {
  echo "check-dist.sh: $*" >&2
  failures=$((failures + 1))
}

# module and the bitmap resources its gauges show
for entry in zentasys:4096 navcomplex:101 trafficscope:; do
  gau=$dist/${entry%%:*}.gau
  sh "$here/check-dll.sh" "$gau" ${entry#*:} || failures=$((failures + 1))
  [ -f "$gau" ] && { python3 "$here/pe-version.py" --require "$gau" >/dev/null || failures=$((failures + 1)); }
done

exe=$dist/zenta-check.exe
if [ -f "$exe" ]; then
  dump=$("$OBJDUMP" -p "$exe" 2>&1)
  printf '%s\n' "$dump" | grep -q '^\[Ordinal/Name Pointer\] Table' && fail "$exe: has an export table"
  printf '%s\n' "$dump" | grep -q 'file format pei-i386' || fail "$exe: is not a 32-bit Windows program"
  debug=$("$OBJDUMP" -h "$exe" | awk '$2 ~ /^\.(debug|stab)/ { print $2 }' | tr '\n' ' ')
  [ -z "$debug" ] || fail "$exe: has debug sections: $debug"
  # A stripped image has no COFF symbol table (PE header: pointer and count).
  symbols=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(); pe=struct.unpack_from("<I",d,0x3C)[0]
print(struct.unpack_from("<I",d,pe+16)[0])' "$exe")
  [ "$symbols" = 0 ] || fail "$exe: has $symbols COFF symbols"
  python3 "$here/pe-version.py" --require "$exe" >/dev/null || failures=$((failures + 1))
else
  fail "$exe: no such file"
fi

readme=$dist/readme.txt
if [ ! -s "$readme" ]; then
  fail "$readme: missing or empty"
elif grep -q "$(printf '[^\r]$')" "$readme"; then
  fail "$readme: has lines without a carriage return"
fi

[ $failures -eq 0 ] || exit 1
echo "check-dist.sh: $dist: three gauge files, zenta-check.exe and readme.txt as shipped"
