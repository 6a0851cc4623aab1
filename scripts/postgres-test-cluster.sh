#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the back-end's tests, on a free loopback port.
#   eval "$(scripts/postgres-test-cluster.sh start)"   # exports BRASSFIELD_TEST_POSTGRES and BRASSFIELD_PG_DIR
#   scripts/postgres-test-cluster.sh stop "$BRASSFIELD_PG_DIR"
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bindir" ] || { echo "postgres-test-cluster: PostgreSQL is not installed" >&2; exit 1; }

# The server refuses to run as root, so root runs it as the postgres account.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/brassfield-pg-XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U brassfield -A trust --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null 2>&1; then
      echo "export BRASSFIELD_PG_DIR=$dir"
      echo "export BRASSFIELD_TEST_POSTGRES=postgresql://brassfield@127.0.0.1:$port"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2
  exit 1
  ;;
stop)
  dir=${2:?which cluster}
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start | stop DIR" >&2
  exit 2
  ;;
esac
