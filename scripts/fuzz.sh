#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers on) into
# build-fuzz and runs each of them for SECONDS seconds (default 120), one after the other.
# Each target keeps a growing corpus in build-fuzz/fuzz-corpus/<target>, seeded from fuzz/corpus;
# an input that breaks a rule or crashes is saved in build-fuzz/fuzz-findings/<target>.
# Needs clang and libclang-rt-dev: scripts/install-deps.sh --extra.
#
# Usage: scripts/fuzz.sh [SECONDS]
# Replay one saved input, with full allocation stacks: build-fuzz/fuzz_<target> FILE
set -euo pipefail

segundos="${1:-120}"
if ! [[ "$segundos" =~ ^[0-9]+$ ]] || [ "$segundos" -lt 1 ]; then
    echo "usage: $0 [SECONDS]  (a whole number of seconds per target, default 120)" >&2
    exit 2
fi

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$raiz/build-fuzz"
alvos=(leitor_ini lista_entre_aspas)

CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -G Ninja -DVARQUELIN_FUZZ=ON -DVARQUELIN_SANITIZE=ON >/dev/null
cmake --build "$build" --target "${alvos[@]/#/fuzz_}"

# Qt is built without frame pointers, so the sanitizer's fast unwinder finds ever new "unique"
# allocation stacks through its frames and keeps them all: memory grows by kilobytes per input
# until the fuzzer stops with out-of-memory. Two frames per allocation keep it flat and the run
# twice as fast; replaying a finding without this setting shows the full stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2}"

falhas=()
for alvo in "${alvos[@]}"; do
    corpus="$build/fuzz-corpus/$alvo"
    achados="$build/fuzz-findings/$alvo"
    mkdir -p "$corpus" "$achados"
    cp -n "$raiz/fuzz/corpus/$alvo/"* "$corpus/"
    echo "== fuzz_$alvo for $segundos s (corpus $corpus)"
    if ! "$build/fuzz_$alvo" -max_total_time="$segundos" -max_len=8192 -print_final_stats=1 \
        -dict="$raiz/fuzz/$alvo.dict" -artifact_prefix="$achados/" "$corpus" 2>&1 | tee "$build/fuzz-$alvo.log"; then
        falhas+=("$alvo")
    fi
done

if [ ${#falhas[@]} -ne 0 ]; then
    echo "fuzz: findings in: ${falhas[*]} (inputs under $build/fuzz-findings)" >&2
    exit 1
fi
echo "fuzz: no finding in ${alvos[*]}"
