#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Keyloft needs, builds it and runs it with the local publisher service, started
# when nothing listens on its port yet, so that its notices and updates can be tried.
# Arguments go to keyloft.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEYLOFT_BUILD_TESTS=OFF -DKEYLOFT_BUILD_BENCH=OFF
cmake --build build --target keyloft keyloft-map keyloft-service

if ! (exec 3<>/dev/tcp/127.0.0.1/8470) 2>/dev/null; then
    echo "Starting keyloft-service on 127.0.0.1:8470 (log: build/keyloft-service.log)"
    nohup build/bin/keyloft-service >/dev/null 2>build/keyloft-service.log &
    for _ in $(seq 50); do
        (exec 3<>/dev/tcp/127.0.0.1/8470) 2>/dev/null && break
        sleep 0.1
    done
fi
export KEYLOFT_SERVICE_URL=${KEYLOFT_SERVICE_URL-http://127.0.0.1:8470/1x/}
exec build/bin/keyloft "$@"
