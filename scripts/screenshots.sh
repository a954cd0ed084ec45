#!/usr/bin/env bash
# Pictures of the program's screens for the README: builds the program, starts it in an 80 x 25
# tmux pane of a private tmux server in a fresh temporary directory (clock frozen by libfaketime),
# types a few players in through the ADD Screen, drives it to the main menu, the display of a
# player, the REPORTS Menu and the Team Selection Screen, and draws each capture (tmux's, with
# its colour escapes) as doc/screens/NAME.png in the PC's colours.
#
# Run it by hand when a screen changes, and commit the pictures.
#
#   scripts/screenshots.sh                    # build/bsktball, pictures written
#   scripts/screenshots.sh --check PROGRAM    # PROGRAM's screens compared with the pictures
#                                             # (exit status 1 when one is out of date)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/doc/screens
check=()
if (($# == 2)) && [[ $1 == --check ]]; then
    check=(--check)
    program=$(realpath -- "$2")
elif (($# == 0)); then
    # shellcheck source=scripts/dependencies.sh
    source "$root/scripts/dependencies.sh"
    bsktball_install_missing
    [[ -f $root/build/CMakeCache.txt ]] || bsktball_configure "$root"
    cmake --build "$root/build" --target bsktball -j "$(bsktball_jobs)"
    program=$root/build/bsktball
    mkdir -p "$out"
else
    echo "usage: scripts/screenshots.sh [--check PROGRAM]" >&2
    exit 2
fi

faketime_library=$(find /usr/lib -path '*/faketime/libfaketime.so.1' -print -quit)
[[ -n $faketime_library ]] || { echo "screenshots: libfaketime not found" >&2; exit 1; }

work=$(mktemp -d)
socket=$work/tmux.socket
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# No status line, so the pane is the whole window; the pane stays when the program ends, so
# that a failure shows its last screen.
printf 'set -g status off\nset -g remain-on-exit on\n' >"$work/tmux.conf"
# A terminal type without back-colour erase, so that the program writes every blank as a cell
# with its colours and the capture holds the whole screen.
tmux -S "$socket" -f "$work/tmux.conf" new-session -d -s shots -x 80 -y 25 -c "$work" \
    env LC_ALL=C.UTF-8 TERM=screen-256color LD_PRELOAD="$faketime_library" \
    FAKETIME="2026-03-14 09:26:53" FAKETIME_DONT_FAKE_MONOTONIC=1 "$program"

keys() { tmux -S "$socket" send-keys -t shots "$@"; }
type_text() { tmux -S "$socket" send-keys -t shots -l "$1"; }

# Waits (up to 5 s) until the pane shows the text.
wait_for() {
    local tries
    for ((tries = 0; tries < 250; tries++)); do
        if tmux -S "$socket" capture-pane -p -t shots | grep -qF -- "$1"; then return 0; fi
        sleep 0.02
    done
    echo "screenshots: the screen never showed \"$1\":" >&2
    tmux -S "$socket" capture-pane -p -t shots >&2
    exit 1
}

stale=0
shoot() {
    tmux -S "$socket" capture-pane -e -p -N -t shots >"$work/$1.txt"
    if /usr/bin/python3 "$root/scripts/render_screen.py" "${check[@]}" "$work/$1.txt" \
        "$out/$1.png"; then
        echo "screenshots: $out/$1.png${check:+ is current}"
    else
        stale=1
    fi
}

# Last name, first name, team, games, free throws made and attempted, field goals made and
# attempted, three-pointers made and attempted, offensive rebounds, assists, blocks, steals,
# defensive rebounds, fouls, turnovers, comment: the ADD Screen's fields in their order.
players=(
    "MORRISON|Dana|Riverside Hawks|12|34|45|58|121|14|40|22|41|6|19|55|28|21|Point guard, team captain"
    "OKAFOR|Chidi|Riverside Hawks|12|40|61|77|142|2|9|48|17|25|8|96|39|18|Center, strong on the boards"
    "LINDQVIST|Erik|Lakeside Eagles|11|22|27|45|98|31|79|10|29|3|14|33|20|12|Shooting guard"
    "RAMIREZ|Sofia|Lakeside Eagles|11|29|35|52|110|18|47|15|52|4|23|41|24|27|Runs the offense"
    "THOMPSON|Jamal|Riverside Hawks|10|18|30|36|80|5|17|30|12|14|7|62|31|15|Back from a knee injury"
    "NAKAMURA|Ken|Lakeside Eagles|9|12|16|20|51|9|28|9|18|1|11|21|15|9|Sixth man"
)

wait_for "MENU Screen"
keys F1
wait_for "ADD Screen"
id=2
for player in "${players[@]}"; do
    # F1 after an ADD complete asks for the next player.
    ((id == 2)) || keys F1
    wait_for "$(printf 'ID  %5d' "$id")"
    IFS='|' read -r -a fields <<<"$player"
    last=$((${#fields[@]} - 1))
    for ((i = 0; i < last; i++)); do
        type_text "${fields[i]}"
        keys Tab
    done
    type_text "${fields[last]}"
    wait_for "${fields[last]}"
    keys Enter
    wait_for "ADD complete."
    id=$((id + 1))
done
keys Escape
wait_for "Number of records currently on file is ====>     ${#players[@]}"
shoot main-menu

keys F3
wait_for "Enter the ID"
type_text 3
keys Enter
wait_for "Center, strong on the boards"
shoot player-statistics
for _ in 1 2 3; do
    keys Escape
    sleep 0.3
    if tmux -S "$socket" capture-pane -p -t shots | grep -qF "MENU Screen"; then break; fi
done
wait_for "MENU Screen"

keys F4
wait_for "REPORTS Menu"
shoot reports-menu

keys F1
wait_for "Team Selection Screen"
shoot team-selection
# The report goes nowhere; then back to the main menu and out.
keys Tab C-End
type_text NUL
keys Enter
wait_for "REPORTS Menu"
keys Escape
wait_for "MENU Screen"
keys Escape
# The program ends and lets go of the data file.
for ((tries = 0; tries < 250; tries++)); do
    [[ $(tmux -S "$socket" display-message -p -t shots '#{pane_dead}') == 1 ]] && break
    sleep 0.02
done

# The live scorebook during a game of the Lakeside Eagles: a session of its own on the same
# data file, a few plays typed key by key.
tmux -S "$socket" new-session -d -s live -x 80 -y 25 -c "$work" \
    env LC_ALL=C.UTF-8 TERM=screen-256color LD_PRELOAD="$faketime_library" \
    FAKETIME="2026-03-14 09:26:53" FAKETIME_DONT_FAKE_MONOTONIC=1 "$program" live \
    --team "Lakeside Eagles" --opponent "Riverside Hawks" --site home
live_keys() { tmux -S "$socket" send-keys -t live "$@"; }
live_wait_for() {
    local tries
    for ((tries = 0; tries < 250; tries++)); do
        if tmux -S "$socket" capture-pane -p -t live | grep -qF -- "$1"; then return 0; fi
        sleep 0.02
    done
    echo "screenshots: the live scorebook never showed \"$1\":" >&2
    tmux -S "$socket" capture-pane -p -t live >&2
    exit 1
}
live_wait_for "SCOREBOOK Screen"
seq=0
for key in Space 3 Down Space 2 a x Down Space f 1 q Up d 2 c p w; do
    live_keys "$key"
    case $key in Down | Up) continue ;; esac
    seq=$((seq + 1))
    live_wait_for "$(printf '%4d ' "$seq")"
done
tmux -S "$socket" capture-pane -e -p -N -t live >"$work/live-scorebook.txt"
if /usr/bin/python3 "$root/scripts/render_screen.py" "${check[@]}" "$work/live-scorebook.txt" \
    "$out/live-scorebook.png"; then
    echo "screenshots: $out/live-scorebook.png${check:+ is current}"
else
    stale=1
fi
live_keys Escape
exit "$stale"
