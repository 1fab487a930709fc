#!/usr/bin/env bash
# The Debian package as a factory's IT gets it, checked on this machine (CI runs it after the
# tests, as root):
#   scripts/test-package.sh [BUILD_DIR]      (default: build)
# 1. builds the package (scripts/package.sh) and runs lintian on it: no error allowed;
# 2. installs it with `apt-get install ./varquelin_*.deb`;
# 3. checks the installed layout and runs `systemd-analyze verify` on both unit templates;
# 4. creates the demo database from /usr/share/varquelin and runs the installed
#    /opt/varquelin/varquelin --export on it: every sector's picture must appear;
# 5. purges the package again, and the packages (and the system user) that the install added.
# Whatever it finds installed before it leaves installed (but a varquelin package, which it purges
# first); /opt/varquelin and /etc/varquelin are left as they were found then (the script fails
# otherwise). Exit 0 when every check held.
set -euo pipefail
cd "$(dirname "$0")/.."
pasta=${1:-build}
[ "$(id -u)" -eq 0 ] || {
    echo "test-package: run as root (it installs and purges the package)" >&2
    exit 1
}
export DEBIAN_FRONTEND=noninteractive

falha() {
    echo "test-package: FAILED: $*" >&2
    exit 1
}
passo() { echo "== $*"; }

# A package left by an interrupted earlier run (or any earlier install) goes first, so that a run
# starts from the same state every time; it is the only package this script removes unasked.
if dpkg-query -W -f '${db:Status-Abbrev}' varquelin 2> /dev/null | grep -q '^[a-z]i'; then
    echo "test-package: purging the varquelin package found installed"
    apt-get purge -y -q varquelin > /dev/null
fi
trabalho=$(mktemp -d /tmp/varquelin-pacote.XXXXXX)
# What the machine holds before: the two folders' contents, the packages, the service's user.
estado_pastas() {
    for p in /opt/varquelin /etc/varquelin; do
        if [ -e "$p" ]; then find "$p" -printf '%p %y %m %s\n' | sort; else echo "$p absent"; fi
    done
}
estado_pastas > "$trabalho/pastas.antes"
pacotes_instalados() { dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
getent passwd varquelin > /dev/null && usuario_antes=1 || usuario_antes=0
getent group varquelin > /dev/null && grupo_antes=1 || grupo_antes=0

# Build first: a build that fails leaves the machine untouched.
passo "package"
scripts/package.sh "$pasta"
deb=$(ls "$pasta"/varquelin_*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || falha "expected one package in $pasta, found: $deb"
deb=$(realpath "$deb")

passo "lintian $deb"
# Run as root, lintian needs to be told that this is intended.
lintian --allow-root --fail-on error --info "$deb" | tee "$trabalho/lintian.txt" \
    || falha "lintian reports errors (above)"

pacotes_instalados > "$trabalho/pacotes.antes"
instalado=0
limpar() {
    local status=$?
    if [ $instalado -eq 1 ]; then
        passo "purge"
        apt-get purge -y -q varquelin > "$trabalho/purge.log" 2>&1 || {
            cat "$trabalho/purge.log" >&2
            status=1
        }
        # Only what this install pulled in goes, never what was there before.
        pacotes_instalados > "$trabalho/pacotes.depois"
        mapfile -t novos < <(comm -13 "$trabalho/pacotes.antes" "$trabalho/pacotes.depois")
        if [ ${#novos[@]} -gt 0 ]; then
            echo "purging what the install added: ${novos[*]}"
            apt-get purge -y -q "${novos[@]}" > /dev/null || status=1
        fi
        [ "$usuario_antes" -eq 1 ] || ! getent passwd varquelin > /dev/null || userdel varquelin || status=1
        [ "$grupo_antes" -eq 1 ] || ! getent group varquelin > /dev/null || groupdel varquelin || status=1
        estado_pastas > "$trabalho/pastas.depois"
        if ! diff -u "$trabalho/pastas.antes" "$trabalho/pastas.depois"; then
            echo "test-package: FAILED: /opt/varquelin or /etc/varquelin not as found (diff above)" >&2
            status=1
        fi
    fi
    rm -rf "$trabalho"
    [ $status -eq 0 ] && echo "test-package: all checks passed"
    exit $status
}
trap limpar EXIT

passo "apt-get install $deb"
instalado=1
apt-get install -y -q "$deb" > "$trabalho/install.log" 2>&1 || {
    cat "$trabalho/install.log" >&2
    falha "apt-get install"
}
[ "$(dpkg-query -W -f '${db:Status-Abbrev}' varquelin)" = "ii " ] || falha "varquelin is not installed"

passo "installed layout"
[ -x /opt/varquelin/varquelin ] || falha "/opt/varquelin/varquelin missing"
cliente=$(readlink /opt/varquelin/libfbclient.so.2) || falha "/opt/varquelin/libfbclient.so.2 is not a link"
dono=$(dpkg-query -S "$cliente" 2> /dev/null | cut -d: -f1)
[ "$dono" = libfbclient2 ] || falha "libfbclient.so.2 points to $cliente, not to libfbclient2's file"
[ -e /opt/varquelin/libfbclient.so.2 ] || falha "libfbclient.so.2 points nowhere ($cliente)"
grep -q '/etc/varquelin/exemplo.ini' <<< "$(dpkg-query -W -f '${Conffiles}\n' varquelin)" \
    || falha "/etc/varquelin/exemplo.ini is not a conffile"
[ -f /usr/share/man/man1/varquelin.1.gz ] || falha "man page missing"
grep -q -- '--config' <<< "$(varquelin --help)" || falha "varquelin --help"
for f in db/schema.sql db/demo.sql scripts/create-db.sh scripts/schema-lib.sh scripts/demo-db.sh; do
    [ -f "/usr/share/varquelin/$f" ] || falha "/usr/share/varquelin/$f missing"
done

passo "systemd-analyze verify"
# Instances of the templates, checked as systemd would load them: the user unit in user mode
# (which needs a runtime folder), the web unit in system mode (no systemd as init needed).
unidades=$trabalho/unidades
mkdir -p "$unidades" && chmod 700 "$unidades"
ln -s /usr/lib/systemd/user/varquelin@.service "$unidades/varquelin@demo.service"
# The system unit lies where this release's systemd looks for units, under a name dpkg knows as shipped.
unidade_web=$(dpkg -L varquelin | grep '/systemd/system/varquelin-web@\.service$') || falha "no system unit in the package"
grep -qxF "$(dirname "$unidade_web")" <<< "$(systemd-analyze --system unit-paths)" \
    || falha "$unidade_web: systemd does not look for units in $(dirname "$unidade_web")"
echo "system unit: $unidade_web"
ln -s "$unidade_web" "$unidades/varquelin-web@demo.service"
# The back-off keys are known from systemd 254 on; older versions ignore them with this warning.
tolerado="Unknown key '(RestartSteps|RestartMaxDelaySec)' in section \[Service\], ignoring\."
[ "$(systemctl --version | awk 'NR == 1 { print $2 }')" -ge 254 ] && tolerado='^$'
verificar() {
    local saida
    saida=$("$@" 2>&1) || {
        echo "$saida" >&2
        falha "$*"
    }
    if [ -n "$(grep -v -E "$tolerado" <<< "$saida")" ]; then
        echo "$saida" >&2
        falha "$* printed more than the known warnings"
    fi
    echo "ok: ${*: -1}"
}
verificar systemd-analyze verify "$unidades/varquelin-web@demo.service"
XDG_RUNTIME_DIR=$unidades verificar systemd-analyze --user verify "$unidades/varquelin@demo.service"

passo "demo database and export with the installed program"
/usr/share/varquelin/scripts/demo-db.sh "$trabalho/demo"
env -u DISPLAY -u WAYLAND_DISPLAY /opt/varquelin/varquelin --export "$trabalho/export" \
    --config "$trabalho/demo/Varquelin.ini" > "$trabalho/export.out" 2> "$trabalho/export.log" || {
    cat "$trabalho/export.out" "$trabalho/export.log" >&2
    falha "the installed program's export"
}
cat "$trabalho/export.out"
setores=$(sed -n 's/^\([0-9]*\) sectors written.*/\1/p' "$trabalho/export.out")
[ -n "$setores" ] && [ "$setores" -gt 0 ] || falha "the export wrote no sector"
# The demo's settings open the rotation with the factory's summary: the export writes it first.
[ -f "$trabalho/export/00-RESUMO.csv" ] && [ -f "$trabalho/export/00-RESUMO.png" ] \
    || falha "the export wrote no summary (00-RESUMO.csv, 00-RESUMO.png)"
pngs=$(find "$trabalho/export" -name '*.png' ! -name '00-RESUMO*' | wc -l)
csvs=$(find "$trabalho/export" -name '*.csv' ! -name '00-RESUMO*' | wc -l)
[ "$csvs" -eq "$setores" ] && [ "$pngs" -ge "$setores" ] \
    || falha "$setores sectors, but $csvs tables and $pngs pictures"
for png in "$trabalho"/export/*.png; do
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || falha "$png is not a PNG"
done
echo "$pngs pictures of $setores sectors"
# The log of the installed program names its client library through the link.
grep -q "varquelin.app: Varquelin .* starting (export)" "$trabalho/export.log" || falha "no start-up line in the log"
grep -q "client library /opt/varquelin/libfbclient.so.2 -> $(realpath /opt/varquelin/libfbclient.so.2)" \
    "$trabalho/export.log" || falha "the log does not name the client library"
