#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/demo without a window, as CI and a machine without a display run it: the tour
# ends by itself and prints every receipt it promises, and the settings file it maps the
# port in is put back as it was, byte for byte, however the demo ends.
#   demo-tour.sh SOURCE_DIR BUILD_DIR ZBARIMG XVFB_RUN
set -euo pipefail
source_dir=$1
build=$2
zbarimg=$3
xvfb_run=$4
demo=$source_dir/scripts/demo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the demo in its own folder of the work folder; its output goes to NAME/out.
run_demo() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    timeout 120 "$@" >"$work/$name/out" 2>&1 || {
        cat "$work/$name/out" >&2
        fail "$name: $* ended with $?"
    }
}

# Every receipt the tour lists is in the folder, and every example it promises is listed,
# complete and summarised.
check_receipts() {
    local name=$1 listed document kind
    listed=$(grep -c '^  receipt-[0-9]*\.png  ' "$work/$name/out" || true)
    [ "$listed" -gt 0 ] || fail "$name: no receipt listed"
    [ "$(find "$work/$name/receipts" -name 'receipt-*.png' | wc -l)" -eq "$listed" ] ||
        fail "$name: $listed receipts listed, but other PNG files in the folder"
    grep -q '  code tables, print modes, every barcode and a QR Code$' "$work/$name/out" ||
        fail "$name: no test page"
    for kind in sat nfce receiptline; do
        for document in "$source_dir/examples/$kind"/*.xml "$source_dir/examples/$kind"/*.receipt; do
            [ -f "$document" ] || continue
            grep -q "examples/$kind: .* not printed" "$work/$name/out" && continue
            local forms="complete summarised"
            [ "$kind" = receiptline ] && forms=complete
            for form in $forms; do
                grep -q "  examples/$kind/${document##*/}, $form\$" "$work/$name/out" ||
                    fail "$name: examples/$kind/${document##*/} was not printed $form"
            done
        done
    done
    [ "$(grep -c '\.xml, complete$' "$work/$name/out")" -ge 11 ] ||
        fail "$name: fewer fiscal receipts than examples/sat holds"
    grep -q '^    on line  *yes' "$work/$name/out" || fail "$name: no status shown"
}

# The complete receipt of a sale: its QR Code reads back, and begins with the document's
# access key.
check_fiscal_qr_code() {
    local name=$1 png key read
    png=$(sed -n 's|^  \(receipt-[0-9]*\.png\)  examples/sat/venda-completa\.xml, complete$|\1|p' \
        "$work/$name/out")
    [ -n "$png" ] || fail "$name: venda-completa.xml was not printed complete"
    key=$(grep -o 'Id="CFe[0-9]\{44\}"' "$source_dir/examples/sat/venda-completa.xml" |
        grep -o '[0-9]\{44\}')
    read=$("$zbarimg" -q --raw -Sdisable -Sqrcode.enable "$work/$name/receipts/$png" 2>/dev/null) ||
        fail "$name: the QR Code of $png does not read"
    [[ $read == "$key|"* ]] || fail "$name: the QR Code of $png reads '$read'"
}

# The DANFE of an NFC-e issued off line: its QR Code reads back as the XML holds it, and
# its second copy, the establishment's, is listed too.
check_danfe() {
    local name=$1 png expected read
    png=$(sed -n 's|^  \(receipt-[0-9]*\.png\)  examples/nfce/v3-offline\.xml, complete$|\1|p' \
        "$work/$name/out")
    [ -n "$png" ] || fail "$name: v3-offline.xml was not printed complete"
    grep -q '  examples/nfce/v3-offline\.xml, complete, copy 2$' "$work/$name/out" ||
        fail "$name: the establishment's copy of v3-offline.xml is not listed"
    expected=$(sed -n 's|.*<qrCode>\(.*\)</qrCode>.*|\1|p' "$source_dir/examples/nfce/v3-offline.xml")
    read=$("$zbarimg" -q --raw -Sdisable -Sqrcode.enable "$work/$name/receipts/$png" 2>/dev/null) ||
        fail "$name: the QR Code of $png does not read"
    [ "$read" = "$expected" ] || fail "$name: the QR Code of $png reads '$read'"
}

# 1. A settings file with comments, Windows line ends and an entry for its port: the tour
#    prints through that port, and the file comes back as it was.
ini=$work/with-entry/VASKOR.INI
mkdir -p "$work/with-entry"
printf '; the till\r\n[Sistema]\r\nPorta=COM3\r\n\r\n[Portas]\r\nCOM3 = /dev/ttyUSB0 ; the real one\r\n' \
    >"$ini"
cp "$ini" "$work/with-entry.before"
run_demo with-entry "$demo" --tour --build "$build" --ini "$ini" --out "$work/with-entry/receipts"
grep -q "maps COM3 to it" "$work/with-entry/out" || fail "with-entry: COM3 was not mapped"
cmp "$ini" "$work/with-entry.before" || fail "with-entry: the settings file changed"
check_receipts with-entry
check_fiscal_qr_code with-entry
check_danfe with-entry

# 2. No settings file: none is left behind.
ini=$work/no-file/VASKOR.INI
run_demo no-file "$demo" --tour --build "$build" --ini "$ini" --out "$work/no-file/receipts"
[ ! -e "$ini" ] || fail "no-file: a settings file was left behind"

# 3. Under xvfb-run, where nobody sees a window, the demo tours on its own and ends.
ini=$work/xvfb/VASKOR.INI
mkdir -p "$work/xvfb"
printf '[Impressora]\nColunas=48\n' >"$ini"
cp "$ini" "$work/xvfb.before"
run_demo xvfb env -u WAYLAND_DISPLAY "$xvfb_run" -a "$demo" --build "$build" --ini "$ini" --out "$work/xvfb/receipts"
check_receipts xvfb
cmp "$ini" "$work/xvfb.before" || fail "xvfb: the settings file changed"

# 4. Stopped by SIGTERM after another key changed meanwhile: that change stays, the port's
#    entry goes as it came (the section it came in stays, empty), and the virtual printer
#    stops.
ini=$work/stopped/VASKOR.INI
mkdir -p "$work/stopped"
printf '[Sistema]\nPorta=COM2\n' >"$ini"
"$demo" --tour --build "$build" --ini "$ini" --out "$work/stopped/receipts" \
    >"$work/stopped/out" 2>&1 &
demo_pid=$!
for _ in $(seq 600); do
    grep -q 'COM2=tcp://' "$ini" && break
    sleep 0.05
done
address=$(sed -n 's/^COM2=tcp:\/\///p' "$ini")
[ -n "$address" ] || fail "stopped: COM2 was never mapped"
"$build/bin/vaskor-ini" set "$ini" Impressora TempoResposta 700
kill -TERM "$demo_pid"
status=0
wait "$demo_pid" || status=$?
[ "$status" -eq 143 ] || fail "stopped: the demo ended with $status, not 143"
[ "$(cat "$ini")" = $'[Sistema]\nPorta=COM2\n[Portas]\n[Impressora]\nTempoResposta=700' ] ||
    fail "stopped: the settings file is now: $(cat "$ini")"
! (exec 3<>"/dev/tcp/${address%:*}/${address##*:}") 2>/dev/null ||
    fail "stopped: the virtual printer still listens on $address"
echo "PASS"
