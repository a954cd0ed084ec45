#!/usr/bin/env bash
# The layer check passes on the sources and fails on a tree in which the core includes the
# screen engine, or the lowest layer the core.
set -euo pipefail
check=$1
source_dir=$2
"$check" "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/core/data" "$work/base"
printf '#include "fullscreen/screen/screen.h"\n' >"$work/core/data/bad.cpp"
if "$check" "$work" 2>"$work/out"; then
    echo "check_layers_test: a core file that includes the screen engine passed" >&2
    exit 1
fi
grep -q 'core/data/bad.cpp:1: core/data includes fullscreen/screen/screen.h' "$work/out"
rm "$work/core/data/bad.cpp"
printf '#include "base/cp437.h"\n#include "core/data/data_file.h"\n' >"$work/base/bad.h"
if "$check" "$work" 2>"$work/out"; then
    echo "check_layers_test: a base file that includes the core passed" >&2
    exit 1
fi
grep -q 'base/bad.h:2: base includes core/data/data_file.h' "$work/out"
echo "check_layers_test: the sources pass, bad includes fail"
