#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The print service as systemd starts it, on a machine without systemd: the installed unit's
# ExecStart run with the environment the unit gives it ($STATE_DIRECTORY), its settings
# beside the executable. It must say it is ready, answer hello on the port of [Servico],
# keep its queue in the state folder and stop cleanly on SIGTERM.
#   service-unit.sh BUILD_DIR LIBDIR
set -euo pipefail
build=$1
libdir=$2
work=$(mktemp -d)
prefix=$work/prefix
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/err" ] && cat "$work/err" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" --component service >"$work/install.log" ||
    fail "cmake --install --component service"
unit=$prefix/$libdir/systemd/system/vaskor-service.service
[ -f "$unit" ] || fail "no unit at $unit"
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ "$(basename "${exec_start%% *}")" = vaskor-service ] || fail "ExecStart is '$exec_start'"
for key in Type=notify DynamicUser=yes StateDirectory=vaskor-service RuntimeDirectory=vaskor-service \
    "SupplementaryGroups=lp dialout" NoNewPrivileges=yes ProtectSystem=strict PrivateTmp=yes \
    "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX" SystemCallFilter=@system-service; do
    grep -qx "$key" "$unit" || fail "the unit lacks $key"
done
# The unit's command, from the installed tree rather than the place it names.
command=$prefix/sbin/vaskor-service${exec_start#"${exec_start%% *}"}
if command -v systemd-analyze >/dev/null; then
    sed "s|^ExecStart=.*|ExecStart=$command|" "$unit" >"$work/vaskor-service.service"
    systemd-analyze verify --man=no "$work/vaskor-service.service" 2>"$work/verify" ||
        { cat "$work/verify"; fail "systemd-analyze verify"; }
fi

# A port for [Servico] Porta that nothing answers on; another program may take it first, so
# the service is started again on another one when it cannot listen.
start_service() {
    port=
    for candidate in $(shuf -i 20000-60000 -n 50); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            port=$candidate
            break
        fi
    done
    [ -n "$port" ] || fail "no free port"
    printf '[Portas]\nCAIXA=arquivo:%s\n[Servico]\nPorta=%s\n' "$work/caixa.bin" "$port" >"$prefix/sbin/VASKOR.INI"
    STATE_DIRECTORY=$work/state $command >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 300); do
        grep -qx ready "$work/out" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -qx ready "$work/out"
}
mkdir -p "$work/state"
for attempt in 1 2 3; do
    start_service && break
    grep -q "cannot listen" "$work/err" || fail "the service ended before it was ready"
    pid=
done
grep -qx ready "$work/out" || fail "no ready line"
grep -qx "listening http 127.0.0.1:$port" "$work/out" || fail "not on 127.0.0.1:$port: $(cat "$work/out")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /v1/hello HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nConnection: close\r\n\r\n' "$port" >&3
answer=$(cat <&3)
exec 3<&-
grep -q '^HTTP/1.1 200' <<<"$answer" || fail "hello: $answer"
grep -q '"service":"vaskor"' <<<"$answer" || fail "hello: $answer"
[ -f "$work/state/queue.sqlite3" ] || fail "no queue in \$STATE_DIRECTORY"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "SIGTERM ended it with status $status"
echo "ok: $command ready on 127.0.0.1:$port, queue in \$STATE_DIRECTORY, stopped cleanly"
