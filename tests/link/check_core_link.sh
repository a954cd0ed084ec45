#!/usr/bin/env bash
# Runs the program built against the core alone in a new directory, and fails when a terminal
# library is on its link line (a core library that declares one) or among the libraries it
# loads. A core file that calls into the terminal back end already fails its link.
set -euo pipefail
program=$1
link_line=$2
if grep -Eio '[^ ]*(curses|tinfo)[^ ]*' "$link_line"; then
    echo "check_core_link: the core's link line names a terminal library" >&2
    exit 1
fi
if ldd "$program" | grep -Ei 'curses|tinfo'; then
    echo "check_core_link: $program loads a terminal library" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" "$work"
