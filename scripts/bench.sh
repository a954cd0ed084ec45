#!/usr/bin/env bash
# Builds the program and the benchmarks (optimised, in build-bench/ or $BENCH_BUILD_DIR) and
# runs them: the reports over a full data file (through the screens and the command line), the
# CSV export, the season page with its games and a split export, the bytes sent to the terminal, the
# start-up, the live scorebook.
# Each prints its figures against its goal; the script fails when a goal is missed.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
cmake --build "$build" --target bsktball bench_reports bench_commandline bench_splits bench_terminal bench_startup bench_import bench_live bench_league bench_game_log \
    -j "$(nproc)" >/dev/null || exit 2

echo "$(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
status=0
for bench in bench_reports bench_commandline bench_splits bench_terminal bench_startup bench_import bench_live bench_league bench_game_log; do
    echo
    echo "== $bench"
    BSKTBALL_PROGRAM="$build/bsktball" "$build/bench/$bench" || status=1
done
exit $status
