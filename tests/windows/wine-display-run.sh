#!/usr/bin/env bash
# Runs a Windows program under Wine's X11 driver on a virtual display of its own, for tests whose windows must
# really draw: wine-display-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix must not be the headless tests' one (one Wine server runs one display driver). When this returns, the
# prefix's Wine server and the display are gone.
set -euo pipefail

here=$(dirname "$0")
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver

# Xvfb picks a free display number itself and writes it once it accepts clients, so parallel runs never race for one.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb=$!

finish()
{
    # Wine's desktop process holds the display until its server ends, a few seconds after the program.
    WINEPREFIX=$1 "$WINESERVER" -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$display_file"
}
trap 'finish "$1"' EXIT
trap 'exit 1' HUP INT TERM

for _ in $(seq 300); do
    grep -q '^[0-9]' "$display_file" && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
grep -q '^[0-9]' "$display_file" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$display_file")

SORVANE_WINE_DRIVER=x11 "$here/wine-run.sh" "$@"
