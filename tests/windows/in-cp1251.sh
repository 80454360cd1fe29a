#!/bin/sh
# Runs a command in a code page 1251 locale: wine then gives its programs
# GetACP() 1251, as a Russian Windows does (Debian's locales package makes the
# locale; no registry edit). Exit 77 (skipped) where it cannot be made.
#   in-cp1251.sh LOCALE_DIR command [args...]
set -eu
dir=$1
shift
if [ ! -d "$dir/ru_RU.CP1251" ]; then
  mkdir -p "$dir"
  localedef -i ru_RU -f CP1251 "$dir/ru_RU.CP1251" >/dev/null 2>&1 || true
fi
if [ ! -d "$dir/ru_RU.CP1251" ]; then
  echo "in-cp1251.sh: no ru_RU.CP1251 locale (localedef from Debian's locales package): skipped" >&2
  exit 77
fi
LOCPATH=$dir LANG=ru_RU.CP1251 LC_ALL=ru_RU.CP1251 exec "$@"
