#!/usr/bin/env bash
# Echo round trips through our Socket.IO client and through npm's socket.io-client, one after the other,
# against one test game server. The last line is "ratio R": our time over the reference's (at most 1.0 is
# the target). Usage: bench/socketio_compare.sh [BUILD_DIR] [COUNT]; ROUNDS=N sets the rounds (3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
count=${2:-10000}
if [ -d "$build" ]; then build=$(cd "$build" && pwd); else build="$here/$build"; fi
ours="$build/bench/net/socketio_echo_client"
server_dir="$here/tests/server"

if [ ! -x "$ours" ]; then
  echo "socketio_compare: $ours is not built" >&2
  exit 1
fi
if ! command -v node >/dev/null 2>&1 || [ ! -d "$server_dir/node_modules/socket.io-client" ]; then
  echo "socketio_compare: Node.js or the test server's packages are missing (npm ci in tests/server); skipped"
  exit 0
fi

out=$(mktemp)
node "$server_dir/server.js" --quiet --no-control >"$out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$out"' EXIT
port=""
for _ in $(seq 1 100); do
  port=$(awk '/^LISTENING /{print $2; exit}' "$out")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "socketio_compare: the test server did not start" >&2
  exit 1
fi
url="ws://127.0.0.1:$port"

seconds_of() { awk '/^seconds /{print $2}'; }
# A short warm-up of each, so neither pays for the server's first connection or for cold caches.
"$ours" "$url" 500 >/dev/null
(cd "$server_dir" && node bench_client.js "$url" 500 >/dev/null)

# Rounds alternate between the two clients, so a change in the machine's load falls on both; each
# client's best round counts.
rounds=${ROUNDS:-3}
best_ref=""
best_our=""
for round in $(seq 1 "$rounds"); do
  ref=$(cd "$server_dir" && node bench_client.js "$url" "$count" | seconds_of)
  our=$("$ours" "$url" "$count" | seconds_of)
  if [ -z "$ref" ] || [ -z "$our" ]; then
    echo "socketio_compare: a client did not finish its round trips" >&2
    exit 1
  fi
  echo "round $round: reference socket.io-client $ref s, our client $our s ($count round trips each)"
  best_ref=$(awk -v a="$ref" -v b="$best_ref" 'BEGIN { print (b == "" || a < b) ? a : b }')
  best_our=$(awk -v a="$our" -v b="$best_our" 'BEGIN { print (b == "" || a < b) ? a : b }')
done
echo "best: reference $best_ref s, ours $best_our s"
awk -v a="$best_our" -v b="$best_ref" 'BEGIN { printf "ratio %.3f\n", a / b }'
