#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each for the given number of
# seconds (default 60) on a copy of its seed corpus in fuzz/corpus-work/. Fails on any crash,
# leak, sanitizer report or timeout; the input that caused it is kept in
# fuzz/corpus-work/artifacts/.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
work=$root/fuzz/corpus-work
artifacts=$root/fuzz/corpus-work/artifacts

install_missing() {
    local missing=()
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null &&
        ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/*/libclang_rt.fuzzer.a" >/dev/null; then
        missing+=(libclang-rt-14-dev)
    fi
    ((${#missing[@]})) || return 0
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    echo "fuzz: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

targets=(keys_fuzzer data_file_fuzzer text_fuzzer import_fuzzer check_export_fuzzer)

install_missing
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DBSKTBALL_FUZZ=ON -DBSKTBALL_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# The longest input each target takes in: 2000 key codes; 300 records; a short number text;
# a mode, 40 records and a CSV file of some rows; 300 records.
declare -A max_len=([keys_fuzzer]=2400 [data_file_fuzzer]=52800 [text_fuzzer]=64
    [import_fuzzer]=16384 [check_export_fuzzer]=52800)
# Key scripts reach deep screens only when long, so the key fuzzer is not made to start short.
declare -A extra=([keys_fuzzer]=-len_control=0 [data_file_fuzzer]= [text_fuzzer]=
    [import_fuzzer]= [check_export_fuzzer]=)

mkdir -p "$artifacts"
# The targets' scratch directories (a fresh data file per input), in memory where possible.
scratch_top=/dev/shm
[[ -d $scratch_top && -w $scratch_top ]] || scratch_top=${TMPDIR:-/tmp}
BSKTBALL_FUZZ_SCRATCH=$(mktemp -d "$scratch_top/bsktball-fuzz-scratch.XXXXXX")
export BSKTBALL_FUZZ_SCRATCH
trap 'rm -rf "$BSKTBALL_FUZZ_SCRATCH"' EXIT

status=0
for target in "${targets[@]}"; do
    corpus=$work/$target
    mkdir -p "$corpus"
    cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
    echo "fuzz: $target for ${seconds}s" >&2
    if ! "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -max_len="${max_len[$target]}" ${extra[$target]} -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" 2>"$work/$target.log"; then
        echo "fuzz: $target FAILED; log $work/$target.log, input in $artifacts/" >&2
        tail -n 60 "$work/$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$target.log" >&2 || true
    fi
done
exit "$status"
