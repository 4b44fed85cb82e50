#!/usr/bin/env bash
# Makes a Wine prefix for the tests, unless it is made already: wine-prefix.sh PREFIX [DRIVER]
# DRIVER is Wine's display driver, "null" (the default: no display at all) or "x11" (windows on the X server in
# DISPLAY). One prefix runs one Wine server, and one server one driver: each driver gets a prefix of its own.
# Neither Mono nor Gecko is installed, which nothing here needs and which Wine would offer to download. Sets WINE
# for the script that sources this one.
set -euo pipefail

export WINEPREFIX=$1
driver=${2:-null}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
[ "$driver" = x11 ] || unset DISPLAY

# Debian's wine64 package keeps its loader and server out of PATH.
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=wine
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver

# Several tests may start at once: one of them makes the prefix while the others wait.
mkdir -p "$WINEPREFIX"
(
    flock 9

    if [ ! -f "$WINEPREFIX/.sorvane-ready" ]; then
        "$WINE" wineboot --init >/dev/null 2>&1 || {
            echo "Wine could not make its prefix in $WINEPREFIX" >&2
            exit 1
        }

        # With the null driver, windows exist and draw off screen, with no X server.
        "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f >/dev/null

        # The server's desktop keeps the driver it started with: the next program starts a server that reads this one.
        "$WINESERVER" -w
        touch "$WINEPREFIX/.sorvane-ready"
    fi
) 9>"$WINEPREFIX.lock"
