#!/usr/bin/env bash
# Fails when the program loads ICU or the C++ run-time at its start: both cost every command
# a share of its start-up (ICU is loaded when a name is transliterated, the C++ run-time is
# linked in).
set -euo pipefail
program=$1
if readelf -d "$program" | grep -E 'NEEDED.*(libicu|libstdc\+\+|libgcc_s)'; then
    echo "check_program_start: $program loads the libraries above at its start" >&2
    exit 1
fi
