#!/usr/bin/env bash
# scripts/run with the login port already held by another program: it must stop with a message
# naming the port and a non-zero status, and never start the client.
set -euo pipefail
SRC=${1:?usage: run_port_taken_test.sh SOURCE_DIR BUILD_DIR}
BUILD=${2:?usage: run_port_taken_test.sh SOURCE_DIR BUILD_DIR}
WORK=$(mktemp -d)
HOLDER=
cleanup() {
    [ -n "$HOLDER" ] && kill "$HOLDER" 2> /dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

if [ ! -x "$BUILD/tests/peer/qvpeer" ]; then
    echo "SKIP: qvpeer is not built"
    exit 0
fi
# Another program listens on the port first (it prints the port it got, then holds it).
python3 -c 'import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(120)' > "$WORK/port" &
HOLDER=$!
for _ in $(seq 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
PORT=$(cat "$WORK/port")
[ -n "$PORT" ] || { echo "FAIL: could not hold a port"; exit 1; }

status=0
QV_RUN_NO_BUILD=1 QV_BUILD_DIR="$BUILD" QV_RUN_DIR="$WORK/run" QV_LOGIN_PORT="$PORT" QV_GAME_PORT=0 \
    QV_UPDATE_PORT=0 DISPLAY= WAYLAND_DISPLAY= timeout 60 bash "$SRC/scripts/run" --headless --frames 10 \
    > "$WORK/out" 2> "$WORK/err" || status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: scripts/run ended with status $status with port $PORT taken"
    cat "$WORK/out" "$WORK/err"
    exit 1
fi
if ! grep -q "login $PORT" "$WORK/err" || ! grep -q "Address already in use" "$WORK/err"; then
    echo "FAIL: the message names neither the port $PORT nor the reason:"
    cat "$WORK/err"
    exit 1
fi
if [ -e "$WORK/run/client.log" ]; then
    echo "FAIL: the client was started"
    exit 1
fi
echo "scripts/run refused the taken port $PORT with status $status"
