#!/usr/bin/env bash
# The Debian package checked on Debian 13: scripts/test-package.sh (build, lintian with no error,
# apt install, layout, units, the installed program's export, purge) inside the Debian 13 root
# (scripts/debian13-root.sh), on a clean clone of this repository's HEAD. Run as root:
#   scripts/test-package-debian13.sh [FOLDER]   the clone's folder (default:
#                                               $VARQUELIN_CACHE/debian13-package-clone), replaced
#                                               on every run; the package is left in FOLDER/build
# What the package's build and check need (scripts/install-deps.sh --package) is installed into the
# root once; the check itself runs on a throwaway layer over the root, so installing and purging the
# package never touches the root that the Debian 13 suite and the Firebird 4 test server use.
set -euo pipefail
fontes=$(cd "$(dirname "$0")/.." && pwd)
cache=${VARQUELIN_CACHE:-/var/cache/varquelin}
pasta=${1:-$cache/debian13-package-clone}

raiz=$("$fontes/scripts/debian13-root.sh" path)
commit=$(git -C "$fontes" rev-parse HEAD)
echo "test-package-debian13: clone of $commit in $pasta"
rm -rf "$pasta"
git clone -q --no-checkout "$fontes" "$pasta"
git -C "$pasta" checkout -q --detach "$commit"

"$fontes/scripts/debian13-root.sh" run "$pasta" bash -c '
    set -e
    scripts/install-deps.sh --package
    command -v ccache > /dev/null || {
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q --no-install-recommends ccache
    }' > /dev/null

mkdir -p "$raiz/var/cache/ccache"
# The compiler cache is the Debian 13 suite's (scripts/test-debian13.sh builds from /src too); what
# this build adds to it goes with the layer.
# shellcheck disable=SC2016
"$fontes/scripts/debian13-root.sh" run --throwaway "$pasta" bash -c '
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR=/src
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
    exec scripts/test-package.sh build'
