#!/usr/bin/env bash
# Makes a Wine prefix for the tests, unless it is made already: wine-prefix.sh PREFIX
# It runs with no display at all: Wine's null display driver, and neither Mono nor Gecko, which nothing here
# needs and which Wine would offer to download. Sets WINE for the script that sources this one.
set -euo pipefail

export WINEPREFIX=$1
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Debian's wine64 package keeps its loader out of PATH.
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=wine

# Several tests may start at once: one of them makes the prefix while the others wait.
mkdir -p "$WINEPREFIX"
(
    flock 9

    if [ ! -f "$WINEPREFIX/.sorvane-ready" ]; then
        "$WINE" wineboot --init >/dev/null 2>&1 || {
            echo "Wine could not make its prefix in $WINEPREFIX" >&2
            exit 1
        }

        # Windows exist and draw off screen, with no X server.
        "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        touch "$WINEPREFIX/.sorvane-ready"
    fi
) 9>"$WINEPREFIX.lock"
