#!/usr/bin/env bash
# Builds the Windows module (scripts/windows-build.sh) and runs its tests: the check of what it exports and imports,
# the host tests, which load it under Wine with no display, the settings store's tests, whose worker processes share
# one settings file under Wine, and the editor's test, which opens it in a host window on a virtual display of its
# own (tests/windows/wine-display-run.sh) and leaves what it drew in build-win/tests/windows/editor-renders.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/windows-build.sh
cmake --build build-win

status=0
ctest --test-dir build-win --output-on-failure -j "$(nproc)" || status=$?

# Wine's server stays a few seconds after the last test: wait for it, so the run leaves nothing behind.
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
WINEPREFIX=$PWD/build-win/wine "$wineserver" -w

exit $status
