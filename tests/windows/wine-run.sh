#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# Headless with Wine's null display driver, unless SORVANE_WINE_DRIVER names another (wine-display-run.sh sets
# "x11"). The prefix is made on first use; the program's output comes back with Unix line ends, as the test tools
# read it.
set -euo pipefail

source "$(dirname "$0")/wine-prefix.sh" "$1" "${SORVANE_WINE_DRIVER:-null}"
shift

# Wine names the Windows user, and so the profile with its AppData folder, after $USER. A user of its own gives
# each run an empty profile, as the Linux tests give each run an empty HOME.
export USER=sorvane-test-$$
profile="$WINEPREFIX/drive_c/users/$USER"
trap 'rm -rf "$profile"' EXIT

"$WINE" "$@" | tr -d '\r'
