#!/usr/bin/env bash
# A Debian 13 (trixie) system in a folder, made once per machine with debootstrap and entered with
# chroot: how a Debian 12 machine builds, tests and runs the project on Debian 13 and starts a
# Firebird 4 server.
#   scripts/debian13-root.sh path              prints the root's folder (made if missing)
#   scripts/debian13-root.sh run DIR CMD...    binds DIR at /src inside the root and runs CMD there
#   scripts/debian13-root.sh run --throwaway DIR CMD...
#                                              the same on a layer over the root (overlayfs) that is
#                                              dropped when CMD ends: what CMD installs, purges or writes
#                                              outside DIR never reaches the root (the package's check)
#   scripts/debian13-root.sh shell DIR         the same with an interactive shell
# The root lives in $VARQUELIN_CACHE/debian13 (default /var/cache/varquelin). The command runs in a
# mount namespace of its own (unshare -m): its mounts exist for it alone and end with its last process,
# whatever way it ends. The root is bound over itself, so that / is a mount point inside and a
# program there can make a namespace of its own in turn (the Firebird 4 test server does). The
# variables VARQUELIN_* of the caller (ports, server kind) go in with the command.
set -euo pipefail

cache=${VARQUELIN_CACHE:-/var/cache/varquelin}
root=$cache/debian13

criar_raiz() {
    [ -f "$root/.pronto" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "debian13-root: making the Debian 13 root needs root" >&2
        exit 1
    fi
    command -v debootstrap > /dev/null || {
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q --no-install-recommends debootstrap
    }
    echo "debian13-root: making $root (debootstrap, a few minutes, once per machine)" >&2
    rm -rf "$root.partial"
    mkdir -p "$cache"
    debootstrap --variant=minbase trixie "$root.partial" http://deb.debian.org/debian >&2
    cat > "$root.partial/etc/apt/sources.list" << 'EOF'
deb http://deb.debian.org/debian trixie main
deb http://deb.debian.org/debian trixie-updates main
deb http://deb.debian.org/debian-security trixie-security main
EOF
    # Nothing inside may start a service behind our back; the tests start their own.
    printf '#!/bin/sh\nexit 101\n' > "$root.partial/usr/sbin/policy-rc.d"
    chmod +x "$root.partial/usr/sbin/policy-rc.d"
    mv "$root.partial" "$root"
    touch "$root/.pronto"
}

montados=()
camada=
desmontar() {
    local i
    for ((i = ${#montados[@]} - 1; i >= 0; i--)); do
        umount -l "${montados[$i]}" 2> /dev/null || true
    done
    montados=()
    if [ -n "$camada" ]; then
        rm -rf "$camada"
        camada=
    fi
}

montar() { # montar ORIGEM DESTINO [opções de mount]
    local origem=$1 destino=$2
    shift 2
    mkdir -p "$destino"
    mount "$@" "$origem" "$destino"
    montados+=("$destino")
}

# A layer of its own over the root for one command; $root becomes the merged view.
sobrepor() {
    camada=$(mktemp -d "$cache/debian13-layer.XXXXXX")
    mkdir -p "$camada/upper" "$camada/work" "$camada/root"
    montar overlay "$camada/root" -t overlay -o "lowerdir=$root,upperdir=$camada/upper,workdir=$camada/work"
    root=$camada/root
}

entrar() { # entrar [--throwaway] DIR CMD...
    trap desmontar EXIT INT TERM
    if [ "$1" = --throwaway ]; then
        shift
        sobrepor
    fi
    local fonte=$1
    shift
    montar "$root" "$root" --bind
    montar /proc "$root/proc" --bind
    montar /sys "$root/sys" --bind
    montar /dev "$root/dev" --bind
    montar /dev/pts "$root/dev/pts" --bind
    montar tmpfs "$root/dev/shm" -t tmpfs
    montar "$(realpath "$fonte")" "$root/src" --bind
    # A shared/ beside the clone (the tools and notes the scripts read) comes along when present.
    if [ -d "$(realpath "$fonte")/../shared" ]; then
        montar "$(realpath "$fonte")/../shared" "$root/shared" --bind -o ro
    fi
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null || true
    local variaveis=() v
    # The authorities this machine trusts (a site's own among them, where a proxy inspects TLS), for the
    # root's npm as well, as the root's resolver is this machine's.
    if [ -r /etc/ssl/certs/ca-certificates.crt ]; then
        mkdir -p "$root/etc/ssl/certs"
        cp -L /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/varquelin-maquina.crt"
        variaveis+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/varquelin-maquina.crt)
    fi
    for v in "${!VARQUELIN_@}"; do
        [ "$v" = VARQUELIN_DEBIAN13_NAMESPACE ] || [ "$v" = VARQUELIN_CACHE ] || variaveis+=("$v=${!v}")
    done
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "${variaveis[@]}" \
        /bin/bash -c 'cd /src && exec "$@"' bash "$@"
}

# Everything, debootstrap's own mounts included, happens in a mount namespace of our own.
if [ "$(id -u)" -eq 0 ] && [ -z "${VARQUELIN_DEBIAN13_NAMESPACE:-}" ]; then
    exec unshare -m --propagation private env VARQUELIN_DEBIAN13_NAMESPACE=1 "$0" "$@"
fi

case "${1:-}" in
path)
    criar_raiz
    echo "$root"
    ;;
run)
    [ $# -ge 3 ] && { [ "$2" != --throwaway ] || [ $# -ge 4 ]; } ||
        { echo "usage: $0 run [--throwaway] DIR CMD..." >&2; exit 2; }
    criar_raiz
    shift
    entrar "$@"
    ;;
shell)
    [ $# -eq 2 ] || { echo "usage: $0 shell DIR" >&2; exit 2; }
    criar_raiz
    entrar "$2" /bin/bash -i
    ;;
*)
    echo "usage: $0 path | run DIR CMD... | shell DIR" >&2
    exit 2
    ;;
esac
