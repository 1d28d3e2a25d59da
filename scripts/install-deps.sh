#!/usr/bin/env bash
# Installs the Debian 12 packages that Kestrane builds and tests with, when any is missing.
set -euo pipefail

packages=(cmake g++ make clang libclang-rt-14-dev
          qt6-base-dev libjpeg62-turbo-dev fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
