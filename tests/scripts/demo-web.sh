#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/demo --web without a display, as CI runs it: the tour through vaskor-service pairs,
# prints every kind of job it names and a preview, lists the receipts it cut, and ends.
#   demo-web.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    cat "$work/out" >&2
    exit 1
}

env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$source_dir/scripts/demo" --web --build "$build" \
    --out "$work/receipts" >"$work/out" 2>&1 || fail "scripts/demo --web ended with $?"
grep -q '^  pair: at once' "$work/out" || fail "the page did not pair"
[ "$(grep -c '^  print .*: printed$' "$work/out")" -eq 5 ] || fail "not every job printed"
listed=$(grep -c '^  receipt-[0-9]*\.png$' "$work/out" || true)
[ "$listed" -eq 3 ] || fail "$listed receipts listed, not 3"
[ "$(find "$work/receipts" -name 'receipt-*.png' | wc -l)" -eq 3 ] || fail "the receipts are not all there"
file "$work/receipts/previa-nfce.png" | grep -q 'PNG image data, 640 x' || fail "no preview"
transcripts=$(cat "$work/receipts"/receipt-*.txt)
for line in COZINHA 'X-burguer sem cebola' 'Arroz branco' 'Obrigado pela prefer'; do
    grep -q "$line" <<<"$transcripts" || fail "'$line' was not printed"
done
echo "scripts/demo --web: 5 jobs printed, 3 receipts, a preview"
