#!/usr/bin/env bash
# Debian packages for building Sorvane and running its tests.
set -euo pipefail

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends \
    juce-modules-source cmake ninja-build g++ pkg-config \
    libasound2-dev libexpat1-dev nlohmann-json3-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev \
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev \
    libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core \
    clang libclang-rt-14-dev
