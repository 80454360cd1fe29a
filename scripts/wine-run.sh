#!/bin/sh
# Runs a Windows program under wine in a prefix of the build's own: 64-bit
# programs under wine64, 32-bit ones (ZENTA_WINEARCH=win32) under the 32-bit
# launcher in a win32 prefix.
#
#   wine-run.sh <prefix-dir>                      create the prefix if missing
#   wine-run.sh <prefix-dir> <program> [args...]  the same, then run the program
#
# The prefix is created once, under a lock, so test programs started in
# parallel never race to build it. The program's exit status is passed on.
# ZENTA_WINE overrides the launcher (default /usr/lib/wine/wine64, or
# /usr/lib/wine/wine for win32; neither is on PATH on Debian).
#
# Exit status 77 means "cannot run here" (no launcher, or a prefix that cannot
# be created, as on a machine that does not execute 32-bit code): the tests
# that use it are then reported as skipped, never as passed.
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

arch=${ZENTA_WINEARCH:-win64}
if [ "$arch" = win32 ]; then
  wine=${ZENTA_WINE:-/usr/lib/wine/wine}
else
  wine=${ZENTA_WINE:-/usr/lib/wine/wine64}
fi
if [ ! -x "$wine" ]; then
  echo "wine-run.sh: no wine launcher at $wine (scripts/setup.sh installs wine64 and wine32:i386): skipped" >&2
  exit 77
fi

WINEPREFIX=$prefix
WINEARCH=$arch
WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs .NET or a browser engine.
WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES

# How 32-bit programs run (ZENTA_I386_ROUTE, see scripts/setup.sh): where
# the kernel refuses i386 programs, scripts/setup.sh registers qemu-i386 for
# them (binfmt_misc entry "zenta-i386"); with ZENTA_I386_ROUTE=qemu on a
# kernel that runs them, qemu-i386 (ZENTA_QEMU_I386, default
# /opt/zenta-qemu/qemu-i386) is invoked here explicitly for wine's launcher,
# so the program runs emulated while every other i386 program of the machine
# (and any process the program starts) runs as before. ZENTA_I386_ROUTE=native
# refuses the emulator. Emulated, wine32 runs without its preloader (its fixed
# address reservations are the emulator's business), with a wineserver kept
# for a minute between programs (the first program after it starts pays
# 4-5 s), and with a time limit per program, as an emulated start now and
# then hangs for good: one retry after it.
route=${ZENTA_I386_ROUTE:-auto}
qemu=${ZENTA_QEMU_I386:-/opt/zenta-qemu/qemu-i386}
registered=
if [ -f /proc/sys/fs/binfmt_misc/zenta-i386 ] && head -n 1 /proc/sys/fs/binfmt_misc/zenta-i386 | grep -qx enabled; then
  registered=1
fi
emulated=
invoke=
if [ "$arch" = win32 ]; then
  case $route in
    auto) [ -n "$registered" ] && emulated=1 ;;
    qemu)
      emulated=1
      if [ -z "$registered" ]; then
        if ! [ -x "$qemu" ]; then
          echo "wine-run.sh: ZENTA_I386_ROUTE=qemu, but there is no qemu-i386 at $qemu (scripts/setup.sh fetches it): skipped" >&2
          exit 77
        fi
        invoke=$qemu
      fi
      ;;
    native)
      if [ -n "$registered" ]; then
        echo "wine-run.sh: ZENTA_I386_ROUTE=native, but this kernel runs i386 programs through qemu-i386 (binfmt_misc zenta-i386): skipped" >&2
        exit 77
      fi
      ;;
    *)
      echo "wine-run.sh: ZENTA_I386_ROUTE is '$route'; it takes auto, native or qemu" >&2
      exit 2
      ;;
  esac
fi
if [ -n "$emulated" ]; then
  WINELOADERNOEXEC=1
  # Tests that need a real x87 unit skip themselves under the emulator
  # (tests/support/X87Precision.cpp).
  ZENTA_I386_EMULATED=1
  export WINELOADERNOEXEC ZENTA_I386_EMULATED
  limiter="timeout -k 5 300"
else
  limiter=
fi

mkdir -p "$prefix"
ready=$prefix/.zenta-ready
if [ ! -f "$ready" ]; then
  (
    flock 9
    if [ ! -f "$ready" ]; then
      # shellcheck disable=SC2086
      if ! $limiter $invoke "$wine" wineboot --init >"$prefix/wineboot.log" 2>&1; then
        echo "wine-run.sh: creating the $arch wine prefix $prefix failed (see $prefix/wineboot.log): skipped" >&2
        exit 77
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
        $limiter $invoke "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /d "Liberation Sans" /f \
          >>"$prefix/wineboot.log" 2>&1 || exit 1
      done
      touch "$fonts"
    fi
  ) 9>"$prefix.lock"
fi

if [ $# -eq 0 ]; then
  exit 0
fi
if [ -z "$emulated" ]; then
  exec "$wine" "$@"
fi

"$(dirname "$wine")/wineserver" -p60 </dev/null >/dev/null 2>&1 || true
# The program's output goes through files: a process wine leaves behind (a
# wineserver it started) then holds no pipe of the caller's open.
limit=${ZENTA_WINE_LIMIT_SEC:-90}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  timeout -k 5 "$limit" $invoke "$wine" "$@" </dev/null >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  [ $status -eq 124 ] || [ $status -eq 137 ] || exit $status
  echo "wine-run.sh: $1 gave no result within $limit s under qemu-i386 (attempt $attempt)" >&2
done
exit $status
