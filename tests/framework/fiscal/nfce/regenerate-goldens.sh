#!/bin/sh
# SPDX-License-Identifier: MIT
# Rewrites the golden text views listed in golden/goldens.list after a deliberate change
# of the DANFE's layout. The tests never write them. Run by hand from the repository root
# after building, then review `git diff tests/framework/fiscal/nfce/golden`:
#   sh tests/framework/fiscal/nfce/regenerate-goldens.sh [build-folder]
set -eu
tool=${1:-build}/bin/nfce_danfe_text
dir=tests/framework/fiscal/nfce
while read -r example tipo colunas pontos golden; do
    "$tool" "examples/nfce/$example" "$tipo" "$colunas" "$pontos" > "$dir/golden/$golden"
done < "$dir/golden/goldens.list"
