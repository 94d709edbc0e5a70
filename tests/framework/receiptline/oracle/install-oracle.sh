#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the reference processor, pinned by the lockfile beside this script, into DIR (in
# the build tree) unless it is there already: DIR/node_modules/receiptline.
set -eu
dir=$1
here=$(dirname "$0")
[ -d "$dir/node_modules/receiptline" ] && cmp -s "$here/package-lock.json" "$dir/package-lock.json" && exit 0
mkdir -p "$dir"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund --loglevel=error
