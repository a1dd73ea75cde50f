#!/usr/bin/env bash
# Installs the Debian 12 packages Velorina needs to build, run and test, when missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev qt6-charts-dev
    libsqlcipher-dev libssl-dev libsodium-dev mdbtools-dev libpq-dev postgresql
    libqrencode-dev libzbar-dev zbar-tools
    postgresql-contrib
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core poppler-utils jq
    libcurl4-openssl-dev python3-aiosmtpd openssl
    librsvg2-bin desktop-file-utils dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
echo "Instalando: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
