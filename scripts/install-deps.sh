#!/usr/bin/env bash
# Installs the Debian packages the build, the dashboard and the tests need.
# Safe to run again: it only calls apt when something is missing.
#   --extra    also what fuzzing and the sanitizer build need
#   --package  also what the Debian package and its checks need (scripts/package.sh)
set -euo pipefail

# The Firebird packages follow the release: the client library (libfbclient2) is Firebird 3's on
# Debian 12 and Firebird 4's on Debian 13, and it opens a local file only through the embedded engine
# of its own version (Engine12 from firebird3.0-server-core, Engine13 from firebird4.0-server-core).
# The server package of that version runs the tests' private server (scripts/test-server.sh).
# shellcheck disable=SC1091
. /etc/os-release
case "${VERSION_ID:-}" in
12) firebird=3.0 ;;
13) firebird=4.0 ;;
*)
    echo "install-deps: Debian 12 or 13 expected, found ${PRETTY_NAME:-an unknown system}" >&2
    exit 1
    ;;
esac

packages=(
    # qt6-httpserver-dev needs qt6-websockets-dev to be found by CMake but does not depend on it.
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-httpserver-dev qt6-websockets-dev
    # The history's SQLite file goes through Qt Sql's driver (Qt6::Sql comes with qt6-base-dev).
    libqt6sql6-sqlite
    # libxext-dev: the monitor's sleep at night (DPMS); dbus-daemon: the tests' private bus for the
    # screen saver's inhibition.
    libxext-dev dbus-daemon
    libfbclient2 firebird-dev "firebird$firebird-server-core" "firebird$firebird-utils" "firebird$firebird-server"
    fonts-dejavu-core fonts-dejavu-extra
    # procps: kill and ps for the tests that stop servers and programs.
    xvfb xauth procps
    # nodejs: the web page's script is tested in node (tests/web/tst_painel.js); same name on 12 and 13.
    nodejs
    # The page in the browsers the factory's screens run (tests/web/tst_navegadores.sh): Chromium, also as an
    # old television's engine, and Firefox ESR.
    chromium firefox-esr
)
# npm (the page's compatibility linter, tests/web/compat, which ./test installs): Debian packages it apart
# from nodejs; Node.js's own packages bring it along.
command -v npm > /dev/null || packages+=(npm)
if [ "${1:-}" = "--extra" ]; then
    # Fuzzing and the sanitizer build.
    packages+=(clang libclang-rt-dev)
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
