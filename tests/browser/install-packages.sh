#!/bin/sh
# SPDX-License-Identifier: MIT
# The browser tests' npm packages, as the lockfile pins them, installed into the build tree
# (DIR/node_modules, never the sources): again only when the lockfile changed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir"
if cmp -s "$here/package-lock.json" "$dir/node_modules/.vaskor-lock"; then
    exit 0
fi
command -v npm >/dev/null || { echo "npm is missing: the browser tests need Node.js 20 with npm" >&2; exit 1; }
cp "$here/package.json" "$here/package-lock.json" "$dir/"
(cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
cp "$here/package-lock.json" "$dir/node_modules/.vaskor-lock"
