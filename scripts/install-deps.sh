#!/usr/bin/env bash
# Installs the Debian 12 packages that Kestrane builds and tests with, when any is missing.
set -euo pipefail

packages=(cmake g++ make clang libclang-rt-14-dev clang-format locales
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libjpeg62-turbo-dev
          fonts-dejavu-core xvfb xauth
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
          gemmi-dev tao-pegtl-dev zlib1g-dev
          libopenmpi-dev openmpi-bin
          python3-dev pybind11-dev python3-numpy python3-pytest dpkg-dev
          python3-rdkit python3-mdanalysis python3-ase
          python3-sphinx python3-myst-parser)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale that writes a decimal comma, so that the tests can show that no number depends on the
# process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; its tests will be skipped."
fi
