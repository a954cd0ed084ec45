#!/usr/bin/env bash
# Builds bsktball (Release, in build/) and starts it in the caller's current directory, where
# it keeps its data file BSKTBALL.DAT.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/dependencies.sh
source "$root/scripts/dependencies.sh"

bsktball_install_missing
bsktball_configure "$root" >/dev/null
cmake --build "$root/build" --target bsktball -j "$(bsktball_jobs)"
exec "$root/build/bsktball"
