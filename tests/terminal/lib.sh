# shellcheck shell=bash
# What the terminal scripts share, over window/lib.sh (fail, cleanup,
# start_x, type_line, screen_text; the folder $work): the tmux server of the
# script's shell, the waits, and the shell started in it.
source "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"

t() { tmux -L "$session" "$@"; }

# until_true COMMAND...: until it holds, 10 s at most
until_true() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
shows() { screen_text | grep -qF -- "$1"; }
has_file() { [ -s "$1" ]; }

# start_shell COLUMNS ROWS [NAME=VALUE...]: bash in a pane of that size, in
# $work, with nothing in its environment but PATH, HOME, TERM and the
# variables given; once its prompt shows.
start_shell() {
    local columns=$1 rows=$2
    shift 2
    t -f /dev/null new-session -d -x "$columns" -y "$rows" -c "$work" \
        "env -i PATH=$PATH HOME=$work TERM=xterm $* PS1='$ ' bash --norc --noprofile"
    until_true shows '$' || fail "no shell prompt"
}
