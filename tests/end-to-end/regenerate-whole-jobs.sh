#!/bin/sh
# SPDX-License-Identifier: MIT
# Rewrites the records of whole-jobs/ after a deliberate change of what the library or
# vaskor sends or says. The tests never write them. Run by hand from the repository root
# after building, then review `git diff tests/end-to-end/whole-jobs`:
#   sh tests/end-to-end/regenerate-whole-jobs.sh [build-folder]
set -eu
build=${1:-build}
tool=$build/tests/end-to-end/whole-jobs/print_whole_jobs
for profile in $("$tool" --profiles); do
    "$tool" "$profile" "$build/bin/vaskor" > "tests/end-to-end/whole-jobs/$profile.txt"
done
