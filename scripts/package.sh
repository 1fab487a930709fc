#!/usr/bin/env bash
# Builds the Debian package from the build folder into it:
#   scripts/package.sh [BUILD_DIR]      (default: build)  ->  BUILD_DIR/varquelin_<version>_<arch>.deb
# Configures the folder as ./test does when it is not configured yet; the developer's ./run and
# ./test trees stay usable as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
pasta=${1:-build}

scripts/install-deps.sh --package
[ -f "$pasta/build.ninja" ] || cmake -S . -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$pasta"
rm -f "$pasta"/varquelin_*.deb
(cd "$pasta" && cpack -G DEB > cpack.log) || {
    cat "$pasta/cpack.log" >&2
    exit 1
}
ls "$pasta"/varquelin_*.deb
