#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Keyloft's Debian package in build-package/ (Release, with the hardening flags Debian's
# own packages get) and checks it with lintian, which must report no error. Prints the package.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup-deps.sh
build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKEYLOFT_BUILD_TESTS=OFF -DKEYLOFT_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build"
rm -f "$build"/keyloft_*.deb
(cd "$build" && cpack -G DEB)
lintian --fail-on error "$build"/keyloft_*.deb
ls "$build"/keyloft_*.deb
