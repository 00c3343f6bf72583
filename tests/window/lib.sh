# Shared steps of the real-window tests: a private X server (Xvfb) with a
# 1920x1080 screen, a real terminal (tmux) running the program, keys typed into
# the terminal or sent to the program's window, and captures of the window.
# Sourced by the test scripts; every helper fails the test with a message.

set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
session="organclock-$$"
xvfb_pid=""

cleanup() {
    tmux -L "$session" kill-server 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_x() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# start_terminal COMMAND...: runs the command in a real terminal, in the folder
# $work; its exit code lands in $work/exit-code.
start_terminal() {
    local cmd
    printf -v cmd '%q ' "$@"
    tmux -L "$session" -f /dev/null new-session -d -x 100 -y 40 -c "$work" \
        "env DISPLAY=$DISPLAY $cmd; echo \$? > $work/exit-code; sleep 60"
}

# type_line TEXT: types a line at the terminal and presses Enter.
type_line() {
    tmux -L "$session" send-keys -l -- "$1"
    tmux -L "$session" send-keys Enter
}

screen_text() { tmux -L "$session" capture-pane -p; }

# wait_for_text TEXT: until the terminal shows the text (10 s at most).
wait_for_text() {
    for _ in $(seq 200); do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    screen_text >&2
    fail "the terminal never showed: $1"
}

# wait_for_window NAME: prints the window id once a window of that name is
# mapped; the title may go on after the name with the keys that work.
wait_for_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1( .*)?\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    fail "no window named $1 appeared"
}

window_count() { xdotool search --onlyvisible --name "^$1( .*)?\$" 2>/dev/null | wc -l || true; }

# wait_for_no_window NAME
wait_for_no_window() {
    for _ in $(seq 200); do
        [ "$(window_count "$1")" = 0 ] && return 0
        sleep 0.05
    done
    fail "the window $1 did not close"
}

# send_keys WINDOW KEY...: focuses the window and types the keys into it.
send_keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    for key in "$@"; do
        xdotool key --delay 30 "$key"
        sleep 0.05
    done
}

# capture WINDOW FILE.png: the window's picture as PNG.
# With CAPTURE_DIR set, the captures are kept there too.
capture() {
    xwd -silent -id "$1" | convert xwd:- "$2"
    if [ -n "${CAPTURE_DIR:-}" ]; then
        cp "$2" "$CAPTURE_DIR/"
    fi
}

# capture_when WINDOW FILE.png X Y RRGGBB: captures the window until the point
# has the colour (the picture is complete), 5 s at most.
capture_when() {
    for _ in $(seq 50); do
        capture "$1" "$2"
        [ "$(pixel "$2" "$3" "$4")" = "$5" ] && return 0
        sleep 0.1
    done
    fail "the window never showed $5 at ($3, $4)"
}

# pixel FILE.png X Y: the colour at a point as RRGGBB.
pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

# wait_for_exit CODE
wait_for_exit() {
    for _ in $(seq 200); do
        if [ -s "$work/exit-code" ]; then
            local code
            code=$(cat "$work/exit-code")
            [ "$code" = "$1" ] || fail "exit code $code, expected $1"
            return 0
        fi
        sleep 0.05
    done
    screen_text >&2
    fail "the program did not end"
}
