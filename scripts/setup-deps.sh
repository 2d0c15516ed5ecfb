#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Keyloft builds, runs and tests with, when any is missing.
# Shared by run.sh and test.sh; nothing else may rely on hand-installed packages.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    libsimdjson-dev libsodium-dev libzip-dev zipcmp zipmerge ziptool
    libcpp-httplib-dev libbenchmark-dev
    qt6-translations-l10n
    xvfb xauth libxtst-dev libxfixes-dev x11-xkb-utils
    qt6-base-private-dev
    desktop-file-utils appstream shared-mime-info xdg-utils
    dpkg-dev lintian man-db
)

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
