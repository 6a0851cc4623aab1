#!/usr/bin/env bash
# A local cluster on loopback: Redis, PostgreSQL, two room servers sharing matchmaking through the
# Redis and two back-ends on the one PostgreSQL.
#   scripts/cluster.sh start    # installs and builds what is missing, starts everything, prints the addresses
#   scripts/cluster.sh status
#   scripts/cluster.sh stop
# Ports: BRASSFIELD_CLUSTER_REDIS_PORT (6380), BRASSFIELD_CLUSTER_ROOMS_PORTS ("5055 5056"),
# BRASSFIELD_CLUSTER_BACKEND_PORTS ("8420 8421"); state and logs in BRASSFIELD_CLUSTER_DIR
# (/tmp/brassfield-cluster).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
state=${BRASSFIELD_CLUSTER_DIR:-/tmp/brassfield-cluster}
redis_port=${BRASSFIELD_CLUSTER_REDIS_PORT:-6380}
read -r -a rooms_ports <<<"${BRASSFIELD_CLUSTER_ROOMS_PORTS:-5055 5056}"
read -r -a backend_ports <<<"${BRASSFIELD_CLUSTER_BACKEND_PORTS:-8420 8421}"
build=${BRASSFIELD_BUILD_DIR:-$root/build}

# A process that has ended but is not yet reaped (a zombie, when nothing reaps the orphans of this
# script) still answers kill -0; it is not running.
alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ]; }
running() { [ -f "$1" ] && alive "$(cat "$1")"; }

# Waits until the command succeeds, for up to 10 s.
await() {
  for _ in $(seq 1 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

stop_all() {
  # Room servers first, so they leave the directory while Redis still answers.
  for pidfile in "$state"/rooms-*.pid "$state"/backend-*.pid "$state"/redis.pid; do
    [ -e "$pidfile" ] || continue
    if running "$pidfile"; then
      kill -TERM "$(cat "$pidfile")" 2>/dev/null || true
      await bash -c "$(declare -f alive); ! alive $(cat "$pidfile")" || kill -KILL "$(cat "$pidfile")" 2>/dev/null || true
    fi
    rm -f "$pidfile"
  done
  if [ -f "$state/postgres.env" ]; then
    # shellcheck disable=SC1091
    . "$state/postgres.env"
    bash "$root/scripts/postgres-test-cluster.sh" stop "$BRASSFIELD_PG_DIR"
    rm -f "$state/postgres.env"
  fi
}

start_all() {
  if running "$state/redis.pid"; then
    echo "cluster: already running (scripts/cluster.sh stop first)" >&2
    exit 1
  fi
  mkdir -p "$state"
  bash "$root/scripts/build.sh" >/dev/null
  trap 'echo "cluster: start failed; logs in $state" >&2; stop_all' ERR

  redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$state" \
    >"$state/redis.log" 2>&1 &
  echo $! >"$state/redis.pid"
  await redis-cli -p "$redis_port" ping
  redis_url="redis://127.0.0.1:$redis_port"

  bash "$root/scripts/postgres-test-cluster.sh" start >"$state/postgres.env"
  # shellcheck disable=SC1091
  . "$state/postgres.env"
  psql "$BRASSFIELD_TEST_POSTGRES/postgres" -qc "CREATE DATABASE brassfield" >/dev/null
  database="$BRASSFIELD_TEST_POSTGRES/brassfield"

  for i in "${!backend_ports[@]}"; do
    port=${backend_ports[$i]}
    BRASSFIELD_DATABASE="$database" "$build/services/backend/brassfield-backend" --port "$port" \
      >"$state/backend-$i.log" 2>&1 &
    echo $! >"$state/backend-$i.pid"
    await bash -c "exec 3<>/dev/tcp/127.0.0.1/$port"
  done
  for i in "${!rooms_ports[@]}"; do
    port=${rooms_ports[$i]}
    BRASSFIELD_REDIS="$redis_url" "$build/services/roomserver/brassfield-rooms" --port "$port" \
      >"$state/rooms-$i.log" 2>&1 &
    echo $! >"$state/rooms-$i.pid"
    await grep -q "listening on" "$state/rooms-$i.log"
  done
  trap - ERR
  status
  echo "Two games that meet through it (choose the online match in each):"
  echo "  $build/game/brassfield --data-dir /tmp/bf-a --rooms 127.0.0.1:${rooms_ports[0]} --backend http://127.0.0.1:${backend_ports[0]}"
  echo "  $build/game/brassfield --data-dir /tmp/bf-b --rooms 127.0.0.1:${rooms_ports[1]} --backend http://127.0.0.1:${backend_ports[1]}"
}

status() {
  local any=0
  for pidfile in "$state"/*.pid; do
    [ -e "$pidfile" ] || continue
    name=$(basename "$pidfile" .pid)
    if running "$pidfile"; then
      echo "$name: running (pid $(cat "$pidfile"), log $state/$name.log)"
      any=1
    else
      echo "$name: not running"
    fi
  done
  local database=""
  if [ -f "$state/postgres.env" ]; then
    # shellcheck disable=SC1091
    . "$state/postgres.env"
    database="; PostgreSQL $BRASSFIELD_TEST_POSTGRES/brassfield"
    local postmaster="$BRASSFIELD_PG_DIR/data/postmaster.pid"
    if [ -f "$postmaster" ] && alive "$(head -1 "$postmaster")"; then
      echo "postgres: running (pid $(head -1 "$postmaster"), log $BRASSFIELD_PG_DIR/server.log)"
      any=1
    else
      echo "postgres: not running"
    fi
  fi
  [ "$any" -eq 1 ] || echo "cluster: not running"
  echo "Redis redis://127.0.0.1:$redis_port; room servers ${rooms_ports[*]/#/127.0.0.1:}; back-ends ${backend_ports[*]/#/http://127.0.0.1:}$database"
}

case "${1:-}" in
start) start_all ;;
stop) stop_all ;;
status) status ;;
*)
  echo "usage: $0 start | status | stop" >&2
  exit 2
  ;;
esac
