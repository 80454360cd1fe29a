#!/bin/sh
# Runs a Windows program under wine64 in a prefix of the build's own.
#
#   wine-run.sh <prefix-dir>                      create the prefix if missing
#   wine-run.sh <prefix-dir> <program> [args...]  the same, then run the program
#
# The prefix is created once, under a lock, so test programs started in
# parallel never race to build it. The program's exit status is passed on.
# ZENTA_WINE64 overrides the launcher (default /usr/lib/wine/wine64, which is
# not on PATH on Debian).
set -eu

if [ $# -lt 1 ]; then
  echo "usage: wine-run.sh <prefix-dir> [program [args...]]" >&2
  exit 2
fi
prefix=$1
shift
case $prefix in
  /*) ;;
  *) prefix=$PWD/$prefix ;;  # wine demands an absolute prefix
esac

wine=${ZENTA_WINE64:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ]; then
  echo "wine-run.sh: no wine64 launcher at $wine (install the wine64 package)" >&2
  exit 2
fi

WINEPREFIX=$prefix
WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs .NET or a browser engine.
WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

mkdir -p "$prefix"
ready=$prefix/.zenta-ready
if [ ! -f "$ready" ]; then
  (
    flock 9
    if [ ! -f "$ready" ]; then
      if ! "$wine" wineboot --init >"$prefix/wineboot.log" 2>&1; then
        echo "wine-run.sh: creating the wine prefix $prefix failed; see $prefix/wineboot.log" >&2
        exit 1
      fi
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi

# Windows has Arial and, as its generic sans-serif family, Microsoft Sans
# Serif; wine finds the system's Liberation fonts under their own names only.
# The names the traffic screens ask for go to their metric twin.
fonts=$prefix/.zenta-fonts
if [ ! -f "$fonts" ]; then
  (
    flock 9
    if [ ! -f "$fonts" ]; then
      for name in "Arial" "Microsoft Sans Serif"; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "Liberation Sans" /f \
          >>"$prefix/wineboot.log" 2>&1 || exit 1
      done
      touch "$fonts"
    fi
  ) 9>"$prefix.lock"
fi

if [ $# -eq 0 ]; then
  exit 0
fi
exec "$wine" "$@"
