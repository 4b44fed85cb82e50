#!/usr/bin/env bash
# What the Windows module's cross build needs on a Debian machine: the MinGW-w64 toolchain and Wine from Debian,
# and MinGW builds, from Debian's own source packages, of libraries Debian ships for Linux only: static libpng and
# libjpeg-turbo (Debian's JUCE leaves out the copies JUCE bundles), and static expat and nlohmann-json's headers,
# with which the model reads bytes from outside.
#
# The libraries go to $SORVANE_MINGW_DEPS (default: a folder in ~/.cache), which is kept and reused while this
# script, the toolchain file, the compiler and Debian's versions of the four libraries stay the same.
# Prints that folder's path on its last line; everything else goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    libz-mingw-w64-dev wine64 juce-modules-source googletest cmake ninja-build dpkg-dev
)

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

# dpkg-query fails outright for a package this machine has never seen, and names it on standard error.
installed=$(dpkg-query -W -f '${db:Status-Abbrev}\n' "${packages[@]}" 2>&1 || true)

if grep -qv '^ii ' <<< "$installed"; then
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${packages[@]}"
fi

toolchain=cmake/toolchains/x86_64-w64-mingw32.cmake
prefix=${SORVANE_MINGW_DEPS:-${XDG_CACHE_HOME:-${HOME:-$PWD}/.cache}/sorvane/mingw-deps}

# Two builds on one machine share the folder: one checks or makes it while the other waits.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9

# Debian's binary packages of the four libraries carry the same versions as their sources.
key=$( {
    cat scripts/windows-deps.sh "$toolchain"
    x86_64-w64-mingw32-gcc-posix --version | head -n 1
    dpkg-query -W -f '${Version}\n' mingw-w64-x86-64-dev libz-mingw-w64-dev
    apt-cache policy libpng-dev libjpeg62-turbo-dev libexpat1-dev nlohmann-json3-dev | grep Candidate
} | sha256sum | cut -d ' ' -f 1)

if [ "$(cat "$prefix/.sorvane-key" 2>/dev/null)" = "$key" ]; then
    echo "MinGW libpng, libjpeg-turbo, expat and nlohmann-json up to date in $prefix"
    echo "$prefix" >&3
    exit 0
fi

if [ -n "$(ls -A "$prefix" 2>/dev/null)" ] && [ ! -f "$prefix/.sorvane-key" ]; then
    echo "$prefix holds files this script didn't make: choose another SORVANE_MINGW_DEPS" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"

# A private apt configuration with source entries for the Debian archives the machine already uses, so the
# system's own configuration stays untouched.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Origin: Debian' \
    | sort -u | sed 's/^/deb-src /' > "$apt_dir/sources.list"

apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
)
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)

apt-get "${apt_options[@]}" update

# The newest version of a source package that the mirrors serve: a security update's sources can lag behind
# its index entry.
fetch_source() {
    local versions version
    versions=$(apt-cache "${apt_options[@]}" showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -rVu)

    for version in $versions; do
        if (cd "$work" && apt-get "${apt_options[@]}" source "$1=$version"); then
            return 0
        fi

        echo "The sources of $1 $version are not served; trying the version before it"
    done

    echo "No source of $1 could be fetched" >&2
    return 1
}

fetch_source libpng1.6
fetch_source libjpeg-turbo
fetch_source expat
fetch_source nlohmann-json3

cross_build() {
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

cross_build png "$(echo "$work"/libpng1.6-*/)" \
    -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -Dld-version-script=OFF
cmake --build "$work/build-png" --target install

# Only the static library: libjpeg-turbo's tools and TurboJPEG are of no use here. No SIMD, so no NASM. The headers
# are those Debian's libjpeg62-turbo-dev installs, jpegint.h included: JUCE asks for libjpeg's internals.
jpeg_source=$(echo "$work"/libjpeg-turbo-*/)
cross_build jpeg "$jpeg_source" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake --build "$work/build-jpeg" --target jpeg-static
cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/"
cp "$work/build-jpeg/jconfig.h" "$jpeg_source"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$prefix/include/"

# JUCE includes jpeglib.h inside a namespace of its own and names libjpeg's boolean type there, but jconfig.h skips
# that typedef when <rpcndr.h> (part of <windows.h>) was read first, as it is in JUCE. The type is the same either
# way, so the installed copy declares it always.
jconfig=$prefix/include/jconfig.h
sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' "$jconfig"
grep -q '^typedef unsigned char boolean;' "$jconfig" && ! grep -q '__RPCNDR_H__' "$jconfig" || {
    echo "libjpeg-turbo's jconfig.h is not the one this script knows how to fix: $jconfig" >&2
    exit 1
}

# Only the static library and its CMake package (lib/cmake/expat-*), which the cross build finds through the
# toolchain's CMAKE_FIND_ROOT_PATH. Its exported target hands XML_STATIC to whatever links it. The sources keep
# expat's own tree in a folder of that name beside Debian's.
expat_source=$(echo "$work"/expat-*/)expat

# Debian's security fixes test "#if XML_DTD == 1", as in the config.h of the autotools build Debian makes, but
# expat's CMake template defines XML_DTD empty, which such a test can't read. Defined as 1 it means the same to
# every "#ifdef XML_DTD"; a template that already gives it a value is left as it is.
expat_template=$expat_source/expat_config.h.cmake
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$expat_template"
grep -Eq '^#cmakedefine(01 XML_DTD| XML_DTD 1)$' "$expat_template" || {
    echo "expat's expat_config.h.cmake is not the one this script knows how to fix: $expat_template" >&2
    exit 1
}

cross_build expat "$expat_source" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF
cmake --build "$work/build-expat" --target install

# Header-only: its own install lays out the headers (in several files, as Debian's nlohmann-json3-dev has them) and
# the CMake package (share/cmake/nlohmann_json). Its tests would download their data.
cross_build json "$(echo "$work"/nlohmann-json3-*/)" -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON
cmake --build "$work/build-json" --target install

echo "$key" > "$prefix/.sorvane-key"
echo "MinGW libpng, libjpeg-turbo, expat and nlohmann-json built in $prefix"
echo "$prefix" >&3
