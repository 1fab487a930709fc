#!/usr/bin/env bash
# The whole suite on Debian 13 (Qt 6.8, Firebird 4 client, embedded engine and server), from a clean
# clone of this repository's HEAD, built and run inside the Debian 13 root (scripts/debian13-root.sh).
#   scripts/test-debian13.sh [FOLDER]   the clone's folder (default: $VARQUELIN_CACHE/debian13-clone),
#                                       replaced on every run; its build/ keeps the build log
# Extra arguments after FOLDER go to ./test (ctest). The test server inside uses
# VARQUELIN_TEST_SERVER_PORT (default 3060, so that it never meets the one of ./test here).
# The compiler cache lives inside the root (/var/cache/ccache), so a second run rebuilds little.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
cache=${VARQUELIN_CACHE:-/var/cache/varquelin}
pasta=${1:-$cache/debian13-clone}
shift || true
export VARQUELIN_TEST_SERVER_PORT=${VARQUELIN_TEST_SERVER_PORT:-3060}

raiz=$("$fontes/scripts/debian13-root.sh" path)
commit=$(git -C "$fontes" rev-parse HEAD)
echo "test-debian13: clone of $commit in $pasta"
rm -rf "$pasta"
git clone -q --no-checkout "$fontes" "$pasta"
git -C "$pasta" checkout -q --detach "$commit"

mkdir -p "$raiz/var/cache/ccache"
# ./test installs what the build and the tests need (scripts/install-deps.sh), ccache aside. CMake
# takes the compiler launcher from the environment; ccache maps /src to the same entries every run.
# shellcheck disable=SC2016
"$fontes/scripts/debian13-root.sh" run "$pasta" bash -c '
    command -v ccache > /dev/null || {
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q --no-install-recommends ccache
    }
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR=/src
    exec ./test "$@"' bash "$@"
