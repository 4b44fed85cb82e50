#!/usr/bin/env bash
# Installs the build dependencies, builds the plug-in and copies Sorvane.vst3 to ~/.vst3, where Linux hosts look.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target Sorvane_VST3

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Sorvane.vst3"
cp -r build/plugin/Sorvane_artefacts/Release/VST3/Sorvane.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Sorvane.vst3"
