#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests that run on the server.
#   test_server.sh start   prints the shell lines that name it (eval them):
#                          VELORINA_TEST_SERVER=host:port:user:password, VELORINA_TEST_CLUSTER
#   test_server.sh stop DIR  stops the cluster in DIR and removes it
# The cluster lives in a new temporary folder, listens on 127.0.0.1 on a free port, and runs
# as a user who is not root (the system's postgres user when started by root).
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
    echo "PostgreSQL não está instalado (pacote postgresql)." >&2
    exit 1
fi

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "${1:-}" in
start)
    dir=$(mktemp -d /tmp/velorina-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
    printf '%s\n' "$password" >"$dir/senha"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir/senha"
    as_owner "$bin/initdb" -D "$dir/data" -U velorina --pwfile="$dir/senha" \
        --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
    rm -f "$dir/senha"
    port=""
    for candidate in $(seq 54329 54429); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            port=$candidate
            break
        fi
    done
    [ -n "$port" ] || { echo "Nenhuma porta livre para o servidor de testes." >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60" \
        start >/dev/null
    echo "export VELORINA_TEST_SERVER=127.0.0.1:$port:velorina:$password"
    echo "export VELORINA_TEST_CLUSTER=$dir"
    ;;
stop)
    dir=${2:?pasta do servidor de testes}
    if [ -d "$dir/data" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "uso: $0 start | stop PASTA" >&2
    exit 2
    ;;
esac
