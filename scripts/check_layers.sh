#!/usr/bin/env bash
# Fails when a source file includes a header of a layer that its own layer may not use: a
# layer uses only itself and the layers listed for it below, all of them beneath it.
# Usage: check_layers.sh [ROOT]   (ROOT defaults to the repository this script is in)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

# Each layer (a folder) and the layers it may include besides itself.
declare -A allowed=(
    [base]=""
    [core/data]="base"
    [core/gamelog]="base core/data"
    [core/reports]="base core/data"
    [core/exports]="base core/data core/gamelog"
    [core/imports]="base core/data core/gamelog core/exports"
    [core/league]="base core/data core/exports core/gamelog"
    [fullscreen/screen]="base"
    [fullscreen/terminal]="base fullscreen/screen"
    [fullscreen/service]="base core/data core/gamelog fullscreen/screen"
    [fullscreen/maintenance]="base core/data fullscreen/screen fullscreen/service"
    [fullscreen/reports]="base core/data core/reports fullscreen/screen fullscreen/service"
    [fullscreen/shell]="base core/data core/reports fullscreen/screen fullscreen/service
                        fullscreen/maintenance fullscreen/reports"
    [fullscreen/live]="base core/data core/gamelog fullscreen/screen fullscreen/service"
    [commandline]="base core/data core/gamelog core/reports core/exports core/imports
                   core/league"
    [main]="base core/data core/gamelog fullscreen/screen fullscreen/terminal fullscreen/service
            fullscreen/shell fullscreen/live commandline"
)

# The layer of a path inside the tree: the longest layer folder it lies in.
layerOf() {
    local path=$1 layer best=""
    for layer in "${!allowed[@]}"; do
        if [[ $path == "$layer"/* && ${#layer} -gt ${#best} ]]; then best=$layer; fi
    done
    printf '%s' "$best"
}

status=0
while IFS= read -r -d '' file; do
    relative=${file#"$root"/}
    own=$(layerOf "$relative")
    [[ -n $own ]] || continue
    while IFS= read -r line; do
        number=${line%%:*}
        header=${line#*:}
        header=${header#*\"}
        header=${header%%\"*}
        used=$(layerOf "$header")
        [[ -z $used || $used == "$own" ]] && continue
        if [[ " ${allowed[$own]//$'\n'/ } " != *" $used "* ]]; then
            echo "$relative:$number: $own includes $header of $used, which it may not use" >&2
            status=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$root" \( -name .git -o -name 'build*' -o -name tests -o -name bench -o -name fuzz \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
exit $status
