# Shared steps of the real-window and real-terminal tests: a private X server (Xvfb) with a
# 1920x1080 screen, a real terminal (tmux) running the program, keys typed into
# the terminal or sent to the program's window, and captures of the window.
# Sourced by the test scripts; every helper fails the test with a message.

set -euo pipefail

# fail MESSAGE: ends the test with the message and what its terminal shows.
fail() {
    echo "FAIL: $*" >&2
    tmux -L "$session" capture-pane -p >&2 2>/dev/null || true
    exit 1
}

work=$(mktemp -d)
session="organclock-$$"
xvfb_pid=""
program_pid=""

cleanup() {
    tmux -L "$session" kill-server 2>/dev/null || true
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work" 2>/dev/null || true # a shell in the terminal may still be writing there
}
trap cleanup EXIT

start_x() {
    # -noreset: the server does not reset when its last client leaves, which
    # would refuse the next program for a moment. An earlier server's number
    # (one the test stopped) goes first: the redirection that empties the
    # file is only made once the background job runs.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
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

# wait_for_window NAME: prints the window id once a window of the program NAME
# (its window class) is mapped; its title names the keys that work after the
# program's name, in UTF-8, which this xdotool does not search.
wait_for_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    fail "no window named $1 appeared"
}

window_count() { xdotool search --onlyvisible --class "^$1\$" 2>/dev/null | wc -l || true; }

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

# ---- a program started as from a desktop menu --------------------------------

# now_ms: the clock in milliseconds, for deadlines.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# start_detached PROGRAM ARG...: starts the program in a session of its own
# (no controlling terminal), in the folder $work, with standard input from
# /dev/null and standard output and error to $work/stdout and $work/stderr;
# no snapshot folder. Its exit code lands in $work/exit-code.
start_detached() {
    rm -f "$work/exit-code" "$work/program-pid"
    (
        cd "$work"
        env -u ORGANCLOCK_SNAPSHOTS setsid "$@" </dev/null >"$work/stdout" 2>"$work/stderr" &
        echo $! >"$work/program-pid.new"
        mv "$work/program-pid.new" "$work/program-pid"
        code=0
        wait $! || code=$?
        echo "$code" >"$work/exit-code.new"
        mv "$work/exit-code.new" "$work/exit-code"
    ) &
    while [ ! -s "$work/program-pid" ]; do
        sleep 0.01
    done
    program_pid=$(cat "$work/program-pid")
}

program_running() { [ ! -e "$work/exit-code" ]; }

# wait_for_exit_code_file CODE: until the detached program has ended (10 s at
# most), with that exit code.
wait_for_exit_code_file() {
    local end=$(($(now_ms) + 10000))
    while program_running; do
        [ "$(now_ms)" -lt "$end" ] || fail "the program did not end; standard error: $(cat "$work/stderr")"
        sleep 0.02
    done
    program_pid=""
    local code
    code=$(cat "$work/exit-code")
    [ "$code" = "$1" ] || fail "exit code $code, expected $1; standard error: $(cat "$work/stderr")"
}

# wait_for_program_window: prints the id of the detached program's window once
# it is mapped (10 s at most). Found by the program's process id, so that the
# title can be checked apart (expect_title).
wait_for_program_window() {
    local id end
    end=$(($(now_ms) + 10000))
    while [ "$(now_ms)" -lt "$end" ]; do
        id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        program_running || fail "the program ended before its window appeared: $(cat "$work/stderr")"
        sleep 0.05
    done
    fail "the program's window did not appear"
}

program_window_count() {
    xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l || true
}

# wait_for_window_gone WINDOW: until the window no longer exists (10 s at most).
wait_for_window_gone() {
    local end=$(($(now_ms) + 10000))
    while xwininfo -id "$1" >/dev/null 2>&1; do
        [ "$(now_ms)" -lt "$end" ] || fail "the window is still there"
        sleep 0.05
    done
}

# type_text WINDOW TEXT: focuses the window and types the text into it.
type_text() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool type --delay 20 -- "$2"
}

# expect_title WINDOW TITLE: until the window's title (what a window manager
# shows: _NET_WM_NAME) is that, 5 s at most. A wrong title does not stop the
# test: it is told at the end by passed; once one was wrong, the later ones
# are given 1 s.
title_failures=()
expect_title() {
    local title="" end
    end=$(($(now_ms) + (${#title_failures[@]} == 0 ? 5000 : 1000)))
    while [ "$(now_ms)" -lt "$end" ]; do
        title=$(xdotool getwindowname "$1" 2>/dev/null || true)
        [ "$title" = "$2" ] && return 0
        sleep 0.05
    done
    title_failures+=("the title is \"$title\", expected \"$2\"")
    echo "FAIL (told at the end): ${title_failures[-1]}" >&2
}

# passed MESSAGE: the end of a test; fails if a title was wrong.
passed() {
    if [ "${#title_failures[@]}" != 0 ]; then
        fail "wrong window titles:$(printf '\n  %s' "${title_failures[@]}")"
    fi
    echo "$1: passed"
}

# grab WINDOW FILE.xwd: the window's picture, quicker than capture; the image
# tools read it as they read a PNG. With CAPTURE_DIR set, kept there as PNG.
grab() {
    xwd -silent -id "$1" >"$2"
    if [ -n "${CAPTURE_DIR:-}" ]; then
        convert "$2" "$CAPTURE_DIR/$(basename "$2" .xwd).png"
    fi
}

# grab_until WINDOW FILE.xwd WHAT COMMAND...: grabs the window until the
# command succeeds (it reads FILE.xwd), 10 s at most; the failure names WHAT
# and tells the command's last $mismatch.
mismatch=""
grab_until() {
    local id=$1 file=$2 what=$3 end
    shift 3
    end=$(($(now_ms) + 10000))
    for (( ; ; )); do
        grab "$id" "$file"
        mismatch=""
        "$@" && return 0
        [ "$(now_ms)" -lt "$end" ] || break
        sleep 0.05
    done
    fail "the window never showed $what${mismatch:+:
$mismatch}"
}

# has_pixel FILE X Y RRGGBB: whether the point has the colour.
has_pixel() {
    local seen
    seen=$(pixel "$1" "$2" "$3")
    [ "$seen" = "$4" ] && return 0
    mismatch="($2, $3) is $seen"
    return 1
}

# colours_in FILE GEOMETRY: the colours of that part of the picture (WxH+X+Y),
# as RRGGBB, sorted, on one line.
colours_in() {
    convert "$1" -crop "$2" +repage -depth 8 -unique-colors txt:- |
        grep -o ' #[0-9A-Fa-f]\{6\}' | tr -d ' #' | tr 'a-f' 'A-F' | sort -u | xargs
}

# ---- the text screen: 80 columns x 30 rows of 8x16 cells, at twice the scale

# text_rows FILE FIRST COUNT: the rows FIRST.. of the text screen, one line
# each, one character per cell: "." for a black cell, the colour's hex digit
# (1..f, the 15 standard colours but black) for a cell lit in one colour, "?"
# for more colours or another. The cell's two lowest font rows are left out:
# the cursor blinks there. Read by the tests' own reader of the text screen
# (tests/window/text_screen_rows.cpp, built with the tests; ctest names it in
# TEXT_SCREEN_ROWS) from the picture halved.
text_rows() {
    convert "$1" -sample 50% png:- | "$TEXT_SCREEN_ROWS" /dev/stdin "$2" "$3"
}

# text_pattern DIGIT TEXT: the row text_rows shows for a line of that text in
# that colour: the colour's digit for every character but a blank, "." for
# blanks and the rest of the 80 columns.
text_pattern() {
    local text=$2 pattern="" i
    for ((i = 0; i < 80; i++)); do
        if [ "$i" -lt "${#text}" ] && [ "${text:i:1}" != " " ]; then
            pattern+=$1
        else
            pattern+=.
        fi
    done
    echo "$pattern"
}

# The text screen as the user should see it: the finished lines and the line
# the cursor is on. The screen holds the last 30; the rest scrolled away.
shown_rows=()
line_text=""
line_colour=7

# writes DIGIT TEXT...: the program writes the texts in that colour, each but
# the last ending its line; the last stays on the cursor's line.
writes() {
    local colour=$1
    shift
    line_colour=$colour
    while [ $# -gt 1 ]; do
        shown_rows+=("$(text_pattern "$colour" "$line_text$1")")
        line_text=""
        shift
    done
    line_text+=$1
}

# writes_row GLOB: a whole line of several colours on the cursor's line, as a
# glob over text_rows' characters; the cursor goes to the next line.
writes_row() {
    shown_rows+=("$1")
    line_text=""
}

# screen_shows FILE: whether the picture's text screen is as told by writes;
# a mismatch is kept in $mismatch.
screen_shows() {
    local rows=("${shown_rows[@]}" "$(text_pattern "$line_colour" "$line_text")")
    local blank seen i
    [ -x "${TEXT_SCREEN_ROWS:-}" ] ||
        fail "TEXT_SCREEN_ROWS does not name the built text_screen_rows (ctest sets it)"
    blank=$(text_pattern 7 "")
    if [ "${#rows[@]}" -gt 30 ]; then
        rows=("${rows[@]: -30}")
    fi
    while [ "${#rows[@]}" -lt 30 ]; do
        rows+=("$blank")
    done
    mapfile -t seen < <(text_rows "$1" 0 30)
    for ((i = 0; i < 30; i++)); do
        # shellcheck disable=SC2053 # the expected row is a glob
        if [[ "${seen[i]:-}" != ${rows[i]} ]]; then
            printf -v mismatch 'row %s shows    %s\n       expected %s' "$i" "${seen[i]:-}" "${rows[i]}"
            return 1
        fi
    done
}

# expect_text WINDOW WHAT: grabs the window until its text screen is as told
# by writes; the last grab is $work/text.xwd.
expect_text() {
    grab_until "$1" "$work/text.xwd" "$2" screen_shows "$work/text.xwd"
}

# answer WINDOW TEXT: types the answer, sees the screen with it echoed in the
# line's colour, and ends it with Enter.
answer() {
    if [ -n "$2" ]; then
        type_text "$1" "$2"
        line_text+=$2
        expect_text "$1" "the answer \"$2\" echoed"
    fi
    send_keys "$1" Return
    writes "$line_colour" "" ""
}
