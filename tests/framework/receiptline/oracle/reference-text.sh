#!/bin/sh
# SPDX-License-Identifier: MIT
# The text rendering test: vaskor receiptline --text against the reference processor.
#   reference-text.sh ORACLE_DIR VASKOR COLUMNS FILE...
# Skipped (77) only when node is absent: scripts/test installs it.
set -eu
if ! command -v node >/dev/null 2>&1; then
    echo "node is absent, so the reference processor cannot run: skipped (scripts/test installs node)"
    exit 77
fi
here=$(dirname "$0")
"$here/install-oracle.sh" "$1"
exec node "$here/compare-text.js" "$@"
