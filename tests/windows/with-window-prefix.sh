#!/bin/sh
# Runs a Windows test program that makes real windows, in a wine prefix of its
# own whose display driver is wine's null driver (windows exist, nothing is
# shown; the build's shared prefix has no display, where window creation
# fails). The shared prefix is left as it is.
#   with-window-prefix.sh WINE_RUN PREFIX program [args...]
# WINE_RUN is scripts/wine-run.sh (ZENTA_WINE and ZENTA_WINEARCH as for it);
# exit 77 where wine cannot run here.
set -eu
run=$1
prefix=$2
shift 2
marker=$prefix/.zenta-null-display
if [ ! -f "$marker" ]; then
  sh "$run" "$prefix" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || exit $?
  # The prefix's own wineserver read the drivers before the value was set.
  server=${ZENTA_WINESERVER:-/usr/lib/wine/wineserver}
  [ -x "$server" ] && WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
  WINEPREFIX=$prefix "$server" -w 2>/dev/null || true
  touch "$marker"
fi
exec sh "$run" "$prefix" "$@"
