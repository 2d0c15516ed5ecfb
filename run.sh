#!/usr/bin/env bash
# Installs what Keyloft needs, builds it and runs it. Arguments go to keyloft.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEYLOFT_BUILD_TESTS=OFF -DKEYLOFT_BUILD_BENCH=OFF
cmake --build build --target keyloft keyloft-map
exec build/bin/keyloft "$@"
