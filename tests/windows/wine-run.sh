#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, in the given prefix: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix is made on first use; its output comes back with Unix line ends, as the test tools read them.
set -euo pipefail

export WINEPREFIX=$1
shift

export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would ask to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Debian's wine64 package keeps its loader out of PATH.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine

# Several tests may start at once: one of them makes the prefix while the others wait.
mkdir -p "$WINEPREFIX"
(
    flock 9

    if [ ! -f "$WINEPREFIX/.sorvane-ready" ]; then
        "$wine" wineboot --init >/dev/null 2>&1 || {
            echo "Wine could not make its prefix in $WINEPREFIX" >&2
            exit 1
        }
        # Wine's null display driver: windows exist and draw off screen, with no X server.
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        touch "$WINEPREFIX/.sorvane-ready"
    fi
) 9>"$WINEPREFIX.lock"

# Wine names the Windows user, and so the profile with its AppData folder, after $USER. A user of its own gives
# each run an empty profile, as the Linux tests give each run an empty HOME.
export USER=sorvane-test-$$
profile="$WINEPREFIX/drive_c/users/$USER"
trap 'rm -rf "$profile"' EXIT

"$wine" "$@" | tr -d '\r'
