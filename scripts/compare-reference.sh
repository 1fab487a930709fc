#!/bin/bash
# The long comparison of the system's pages with the reference's: SEEDS random databases (default
# 5000) from FIRST_SEED (default 1), in the NONE, WIN1252 and UTF8 character sets in turn, on our
# schema and then on the other factory's (SEEDS each), with each CONSULTA setting of STATEMENTS (default
# "PADRAO RAPIDA": the statement of the rules, then the lighter one).
#   scripts/compare-reference.sh [BUILD_DIR] [SEEDS] [FIRST_SEED] [STATEMENTS]
# A build configured with VARQUELIN_SANITIZE (./test --sanitize makes build-asan/) runs under the
# address and undefined-behaviour sanitizers with the options ./test uses.
set -uo pipefail
cd "$(dirname "$0")/.."
pasta=${1:-build}
sementes=${2:-5000}
primeira=${3:-1}
consultas=${4:-PADRAO RAPIDA}
for consulta in $consultas; do
    case "$consulta" in PADRAO | RAPIDA) ;; *) echo "STATEMENTS: PADRAO or RAPIDA, not '$consulta'" >&2; exit 2 ;; esac
done
cmake --build "$pasta" --target tst_ComparacaoAleatoria || exit 1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# QtTest stops a test function after 5 minutes unless told otherwise.
export QTEST_FUNCTION_TIMEOUT=86400000
export VARQUELIN_SEMENTES=$sementes VARQUELIN_PRIMEIRA_SEMENTE=$primeira
estado=0
for consulta in $consultas; do
    for esquema in nosso outra; do
        inicio=$(date +%s)
        VARQUELIN_TEST_ESQUEMA=$esquema VARQUELIN_TEST_CONSULTA=$consulta "$pasta/tst_ComparacaoAleatoria"
        e=$?
        echo "$sementes seeds from $primeira on schema $esquema, CONSULTA=$consulta, in $pasta:" \
            "$(($(date +%s) - inicio)) s, exit status $e"
        [ "$e" -eq 0 ] || estado=$e
    done
done
exit $estado
