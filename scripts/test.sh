#!/usr/bin/env bash
# Builds bsktball with its tests (Release, in build/) and runs every test, the end-to-end tests
# in tmux among them.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/dependencies.sh
source "$root/scripts/dependencies.sh"

bsktball_install_missing
bsktball_configure "$root"
cmake --build "$root/build" -j "$(bsktball_jobs)"
ctest --test-dir "$root/build" --output-on-failure -j "$(bsktball_jobs)"
