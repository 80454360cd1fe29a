#!/bin/sh
# Checks a gauge module DLL the way the simulator will meet it:
#   - PE file of the expected format (pei-i386 for the shipping build),
#   - exports exactly Linkage and ImportTable, undecorated,
#   - imports only system libraries (no runtime DLLs of the compiler),
#   - for the shipping 32-bit format, imports only functions Windows XP
#     exports (scripts/xp-imports.txt),
#   - carries the bitmap resources its gauges show.
#
# usage: check-dll.sh [--format <objdump-format>] <dll> [<bitmap-id>...]
#   e.g. check-dll.sh build/windows-x86/zentasys/zentasys.dll 4096
# Exit status 0 when every check passes, 1 with one line per failure, 2 on
# usage errors. OBJDUMP overrides the objdump used (any that reads PE files).
set -u

# Present on every Windows the simulator runs on; lower case.
allowed_dlls="kernel32.dll user32.dll advapi32.dll gdi32.dll msvcrt.dll ole32.dll oleaut32.dll gdiplus.dll
winmm.dll shell32.dll shlwapi.dll version.dll"

format=pei-i386
if [ "${1:-}" = "--format" ]; then
  format=${2:-}
  shift 2 || true
fi
if [ $# -lt 1 ] || [ -z "$format" ]; then
  echo "usage: check-dll.sh [--format <objdump-format>] <dll> [<bitmap-id>...]" >&2
  exit 2
fi
dll=$1
shift

if [ -z "${OBJDUMP:-}" ]; then
  for candidate in objdump i686-w64-mingw32-objdump x86_64-w64-mingw32-objdump; do
    if command -v "$candidate" >/dev/null 2>&1; then OBJDUMP=$candidate; break; fi
  done
fi
if [ -z "${OBJDUMP:-}" ]; then
  echo "check-dll.sh: no objdump found (install binutils or binutils-mingw-w64)" >&2
  exit 2
fi
if [ ! -f "$dll" ]; then
  echo "check-dll.sh: $dll: no such file" >&2
  exit 1
fi

dump=$("$OBJDUMP" -p "$dll" 2>&1) || {
  echo "check-dll.sh: $dll: objdump cannot read it: $dump" >&2
  exit 1
}

failures=0
fail() {
  echo "check-dll.sh: $dll: $*" >&2
  failures=$((failures + 1))
}

actual_format=$(printf '%s\n' "$dump" | sed -n 's/.*file format \([^ ]*\).*/\1/p' | head -n 1)
[ "$actual_format" = "$format" ] || fail "file format is '$actual_format', expected '$format'"

# Names of the [Ordinal/Name Pointer] table, one per line.
exports=$(printf '%s\n' "$dump" | awk '
  /^\[Ordinal\/Name Pointer\] Table/ { inTable = 1; next }
  inTable && /^[ \t]*\[ *[0-9]+\] / { sub(/^[ \t]*\[ *[0-9]+\] /, ""); print; next }
  inTable { inTable = 0 }' | sort | tr '\n' ' ')
[ "$exports" = "ImportTable Linkage " ] || fail "exports are '${exports% }', expected exactly 'ImportTable Linkage'"

imports=$(printf '%s\n' "$dump" | sed -n 's/^[ \t]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "has no import table"
for name in $imports; do
  case " $(echo $allowed_dlls) " in
    *" $name "*) ;;
    *) fail "imports $name, which is not a system library" ;;
  esac
done

# The functions imported, as "dll function" (dll in lower case), checked
# against what Windows XP's system DLLs export: the shipping DLLs' minimum.
if [ "$format" = pei-i386 ]; then
  xp_list=$(dirname "$0")/xp-imports.txt
  functions=$(printf '%s\n' "$dump" | awk '
    /^[ \t]*DLL Name: / { dll = tolower($3); next }
    dll != "" && /^[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ { print dll " " $3; next }
    /^[ \t]*$/ { dll = "" }')
  newer=$(printf '%s\n' "$functions" | grep -v '^$' | while read -r lib function; do
    grep -qx "$lib $function" "$xp_list" || echo "$lib!$function"
  done)
  for entry in $newer; do
    fail "imports $entry, which is not among the functions Windows XP exports ($xp_list)"
  done
fi

# Resource tree as objdump prints it: a type entry (indent 3) is followed by
# its name entries (indent 5); type 2 is the bitmap type.
resources=$(printf '%s\n' "$dump" | awk '
  /^The \.rsrc Resource Directory section:/ { inRsrc = 1; next }
  !inRsrc { next }
  /^[0-9a-f]+   Entry: ID: / { type = $4; sub(/,$/, "", type); next }
  /^[0-9a-f]+   Entry: / { type = ""; next }
  /^[0-9a-f]+     Entry: ID: / && type != "" { id = $4; sub(/,$/, "", id); print type ":" id }')
bitmaps=
for entry in $resources; do
  if [ $((${entry%%:*})) -eq 2 ]; then bitmaps="$bitmaps $((${entry#*:}))"; fi
done
for wanted in "$@"; do
  found=no
  for id in $bitmaps; do
    [ "$id" = "$wanted" ] && found=yes
  done
  [ $found = yes ] || fail "has no bitmap resource $wanted (bitmaps: $(echo $bitmaps))"
done

if [ $failures -ne 0 ]; then
  exit 1
fi
xp_note=
[ "$format" = pei-i386 ] && xp_note=" ($(printf '%s\n' "$functions" | grep -c .) functions, all exported by Windows XP)"
echo "check-dll.sh: $dll: $format, exports Linkage and ImportTable, imports $(echo $imports)$xp_note, bitmaps$bitmaps"
