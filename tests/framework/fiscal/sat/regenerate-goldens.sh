#!/bin/sh
# SPDX-License-Identifier: MIT
# Rewrites the golden text views listed in golden/goldens.list after a deliberate change
# of the extract's layout. The tests never write them. Run by hand from the repository
# root after building, then review `git diff tests/framework/fiscal/sat/golden`:
#   sh tests/framework/fiscal/sat/regenerate-goldens.sh [build-folder]
set -eu
tool=${1:-build}/bin/sat_extract_text
dir=tests/framework/fiscal/sat
while read -r fixture tipo colunas pontos golden; do
    "$tool" "$dir/fixtures/$fixture" "$tipo" "$colunas" "$pontos" > "$dir/golden/$golden"
done < "$dir/golden/goldens.list"
