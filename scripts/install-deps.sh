#!/usr/bin/env bash
# Installs the Debian packages the build, the dashboard and the tests need.
# Safe to run again: it only calls apt when something is missing.
#   --extra    also what fuzzing and the sanitizer build need
#   --package  also what the Debian package and its checks need (scripts/package.sh)
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-ibase qt6-qpa-plugins
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
    fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth
)
if [ "${1:-}" = "--extra" ]; then
    # Fuzzing and the sanitizer build.
    packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--package" ]; then
    # The Debian package and its checks: dpkg-shlibdeps, lintian, and systemd-analyze for the units
    # (the systemd package brings it; it does not become the init system of a container).
    packages+=(dpkg-dev lintian)
    command -v systemd-analyze > /dev/null || packages+=(systemd)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}; run as root (or with sudo)." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The server package must not start a system-wide server behind our back where
# no init system runs (CI, containers): tests start their own on loopback.
policy=/usr/sbin/policy-rc.d
created_policy=0
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"; created_policy=1
fi
trap '[ $created_policy -eq 1 ] && rm -f "$policy"' EXIT
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
