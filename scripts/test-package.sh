#!/usr/bin/env bash
# The Debian package as a factory's IT gets it, checked on this machine (CI runs it after the
# tests, as root):
#   scripts/test-package.sh [BUILD_DIR]      (default: build)
# 1. builds the package (scripts/package.sh) and runs lintian on it: no error allowed;
# 2. installs it with `apt-get install ./varquelin_*.deb`;
# 3. checks the installed layout and runs `systemd-analyze verify` on both unit templates;
# 4. creates the demo database from /usr/share/varquelin and runs the installed
#    /opt/varquelin/varquelin --export on it: every sector's picture must appear;
# 5. runs the kiosk unit's command line (cage and the board, as the unit's user) on a headless
#    Wayland output, takes a screenshot with grim and looks for the demo's summary on it; checks the
#    password list as the package's group reads it, and the refusal of one everybody may read;
# 6. purges the package again, and the packages (and the system user) that the install added.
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
getent passwd varquelin-kiosk > /dev/null && quiosque_antes=1 || quiosque_antes=0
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
pid_quiosque=
# The kiosk's compositor, as the unit's stop ends it: its ExecStop (SIGTERM to cage's children, then the
# wait for cage's end), SIGTERM to what is left, SIGKILL after the unit's 10 s. The board and cage then
# end with status 0.
parar_quiosque() {
    local parada
    parada=$(sed -n 's/^ExecStop=//p' "$unidade_quiosque")
    if [ -n "$parada" ]; then
        # systemd's $$ is the shell's $, and it gives the stop its MAINPID.
        MAINPID=$pid_quiosque timeout 10 bash -c "export MAINPID; ${parada//\$\$/\$}" || true
    fi
    kill "$pid_quiosque" 2> /dev/null || true
    for _ in $(seq 1 40); do
        kill -0 "$pid_quiosque" 2> /dev/null || break
        sleep 0.25
    done
    if kill -0 "$pid_quiosque" 2> /dev/null; then
        echo "test-package: cage still runs 10 s after SIGTERM; killing it" >&2
        kill -KILL "$pid_quiosque" 2> /dev/null || true
        wait "$pid_quiosque" 2> /dev/null || true
        pid_quiosque=
        return 1
    fi
    local status=0
    wait "$pid_quiosque" 2> /dev/null || status=$?
    pid_quiosque=
    [ "$status" -eq 0 ] || echo "test-package: cage ended with status $status" >&2
    return "$status"
}
# Files this script writes into /etc/varquelin, removed before the purge.
criados=()
limpar() {
    local status=$?
    [ -z "$pid_quiosque" ] || parar_quiosque || status=1
    for f in "${criados[@]}"; do rm -f "$f"; done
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
        [ "$quiosque_antes" -eq 1 ] || ! getent passwd varquelin-kiosk > /dev/null || userdel varquelin-kiosk || status=1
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
unidade_quiosque=$(dirname "$unidade_web")/varquelin-kiosk@.service
[ -f "$unidade_quiosque" ] || falha "no kiosk unit beside $unidade_web"
ln -s "$unidade_quiosque" "$unidades/varquelin-kiosk@demo.service"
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
verificar systemd-analyze verify "$unidades/varquelin-kiosk@demo.service"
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

passo "kiosk unit: the board in cage on a headless output"
# Without systemd as the init system (CI's machine, a container) the unit cannot be started: its
# command line and environment are run as the unit would run them, as its user, with wlroots' headless
# backend in place of the screen (and its software renderer: no GPU there). Its session's seat and
# runtime folder, which logind gives the unit, are stood in for by a folder of the user's.
id -nG varquelin-kiosk | tr ' ' '\n' | grep -qx varquelin || falha "varquelin-kiosk is not in the group varquelin"
quiosque=$trabalho/quiosque
chmod 711 "$trabalho"
install -d -o varquelin-kiosk -g varquelin -m 700 "$quiosque" "$quiosque/run" "$quiosque/estado" \
    "$quiosque/estado/varquelin" "$quiosque/cache" "$quiosque/lock"
install -o varquelin-kiosk -g varquelin -m 600 "$trabalho/demo/demo.fdb" "$quiosque/demo.fdb"
instancia=teste-pacote-$$
ini=/etc/varquelin/$instancia.ini
[ ! -e "$ini" ] || falha "$ini exists already"
criados+=("$ini")
# One password list for the whole PC, readable by the package's group only (the embedded engine takes
# any password: the entry proves that the kiosk's user reads the list). One found there is left alone.
senhas=/etc/varquelin/Varquelin.senhas
chave=-1
if [ ! -e "$senhas" ]; then
    criados+=("$senhas")
    install -o root -g varquelin -m 640 /dev/null "$senhas"
    echo "1=masterkey" > "$senhas"
    chave=1
fi
/usr/share/varquelin/scripts/demo-db.sh --settings "$quiosque/demo.fdb" "$chave" > "$ini"
chmod 644 "$ini"
como_quiosque() {
    setpriv --reuid=varquelin-kiosk --regid=varquelin --init-groups -- env -i PATH=/usr/bin:/bin \
        HOME=/nonexistent FIREBIRD_LOCK="$quiosque/lock" "$@"
}
como_quiosque /opt/varquelin/varquelin --check --config "$ini" > "$trabalho/check.out" 2>&1 || {
    cat "$trabalho/check.out" >&2
    falha "--check as varquelin-kiosk"
}
grep '^ok   password list\|^skip password list' "$trabalho/check.out" || falha "--check said nothing of the password list"
if [ "$chave" -eq 1 ]; then
    # Everybody may read it: refused, with the real file and the command that mends it.
    chmod 644 "$senhas"
    if como_quiosque /opt/varquelin/varquelin --check --config "$ini" > "$trabalho/check-644.out" 2>&1; then
        falha "--check accepted a password list everybody may read"
    fi
    grep -qF "chown root:varquelin $senhas && chmod 640 $senhas" "$trabalho/check-644.out" || {
        cat "$trabalho/check-644.out" >&2
        falha "the refusal of a password list everybody may read does not say how to mend it"
    }
    echo "refused as it should: $(grep -F 'password list' "$trabalho/check-644.out" | head -n 1)"
    chmod 640 "$senhas"
fi

# The unit's environment and command line, its specifiers filled in as systemd would.
especificadores() { sed -e "s|%i|$instancia|g" -e "s|%S|$quiosque/estado|g" -e "s|%C|$quiosque/cache|g"; }
mapfile -t ambiente < <(sed -n 's/^Environment=//p' "$unidade_quiosque" | especificadores)
comando=$(sed -n 's/^ExecStart=//p' "$unidade_quiosque" | especificadores)
[ -n "$comando" ] || falha "no ExecStart in $unidade_quiosque"
echo "ExecStart: $comando"
# Debian 12's cage (0.1.4) hands a window as large as the output to it as it is (direct scan-out), and
# then gives grim a black frame on the headless backend: there the picture is turned by 180 degrees
# (-r -r), which makes cage draw it as a real screen does (a monitor cannot scan out the window's
# shared-memory buffer either). Later cages have no -r and draw it anyway.
[[ $comando == "/usr/bin/cage -d -- "* ]] || falha "the kiosk unit does not start cage as expected: $comando"
ajuda_cage=$(/usr/bin/cage -h 2>&1 || true) # its help ends with a failed status
if grep -q '^ -r' <<< "$ajuda_cage"; then
    comando=${comando/#\/usr\/bin\/cage -d --//usr/bin/cage -r -r -d --}
fi
echo "run as: $comando"
# Started as a command of its own (not through a function, which would run in a subshell): $! is cage.
# shellcheck disable=SC2086 # the command line is split as systemd splits it (it has no quotes)
setpriv --reuid=varquelin-kiosk --regid=varquelin --init-groups -- env -i PATH=/usr/bin:/bin HOME=/nonexistent \
    FIREBIRD_LOCK="$quiosque/lock" "${ambiente[@]}" XDG_RUNTIME_DIR="$quiosque/run" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 $comando > "$trabalho/quiosque.log" 2>&1 &
pid_quiosque=$!
# The summary opens the demo's rotation; its "later" bars' grey is on no sector's page. The band's
# dark blue, the overdue red and today's yellow must be there too.
cores() {
    local ppm=$1 w h
    read -r w h < <(sed -n '2p' "$ppm")
    tail -c $((w * h * 3)) "$ppm" | od -An -v -tu1 -w3 | awk -v total=$((w * h)) '
        { n[$1 " " $2 " " $3]++ }
        END {
            split("0 35 70|255 0 0|255 255 0|150 155 165", c, "|")
            for (i = 1; i <= 4; i++) printf "%s %.4f\n", c[i], n[c[i]] / total
        }'
}
visto=0
for _ in $(seq 1 60); do
    kill -0 "$pid_quiosque" 2> /dev/null || {
        cat "$trabalho/quiosque.log" >&2
        falha "the kiosk's command line ended"
    }
    if [ -S "$quiosque/run/wayland-0" ] \
        && como_quiosque XDG_RUNTIME_DIR="$quiosque/run" WAYLAND_DISPLAY=wayland-0 grim -t ppm "$quiosque/tela.ppm" 2> /dev/null; then
        # Every colour on at least 0.2 % of the screen.
        if cores "$quiosque/tela.ppm" | awk '$4 < 0.002 { falta = 1 } END { exit falta }'; then
            visto=1
            break
        fi
    fi
    sleep 0.5
done
[ $visto -eq 1 ] || {
    cat "$trabalho/quiosque.log" >&2
    [ -f "$quiosque/tela.ppm" ] && cores "$quiosque/tela.ppm" >&2
    falha "no summary on the kiosk's screen in 60 screenshots"
}
cores "$quiosque/tela.ppm" | awk '{ printf "colour %s,%s,%s: %.1f %% of the screen\n", $1, $2, $3, 100 * $4 }'
como_quiosque XDG_RUNTIME_DIR="$quiosque/run" WAYLAND_DISPLAY=wayland-0 grim "$quiosque/tela.png"
if [ -n "${VARQUELIN_PACKAGE_SHOTS:-}" ]; then
    mkdir -p "$VARQUELIN_PACKAGE_SHOTS"
    cp "$quiosque/tela.png" "$VARQUELIN_PACKAGE_SHOTS/kiosk-summary.png"
    echo "screenshot: $VARQUELIN_PACKAGE_SHOTS/kiosk-summary.png"
fi
# The unit's stop: SIGTERM to cage, which closes its client.
parar_quiosque || falha "the unit's stop did not end cage cleanly (above)"
for _ in $(seq 1 20); do
    pgrep -u varquelin-kiosk > /dev/null || break
    sleep 0.25
done
if pgrep -u varquelin-kiosk -a >&2; then
    mapfile -t restos < <(pgrep -u varquelin-kiosk)
    kill -KILL "${restos[@]}" 2> /dev/null || true
    falha "processes of varquelin-kiosk (above) outlived cage"
fi
grep -q "varquelin.app: Varquelin .* starting (window)" "$trabalho/quiosque.log" || {
    cat "$trabalho/quiosque.log" >&2
    falha "the board's log has no start-up line"
}
grep -q "first good refresh" "$trabalho/quiosque.log" || falha "the board in the kiosk had no good refresh"
echo "the board ran in the kiosk and showed the summary"
