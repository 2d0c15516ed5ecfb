#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Keyloft needs, builds it with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh
build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKEYLOFT_SANITIZE=ON -DKEYLOFT_WERROR=ON
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
# The leak checker reports leaks inside fontconfig and Qt's platform plugins, not ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
