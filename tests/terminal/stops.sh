# shellcheck shell=bash
# Ctrl-Z and fg at each stage of a whole run, in a table of stages: the
# dialogue in the terminal with a window for each chart, or the whole run in
# one window (--window) started from the terminal. Sourced by the terminal
# fault scripts after lib.sh (t, shows, has_file, type_line), with $program
# defined.
#
# A table has a row a stage, the fields split by "|":
#   WHERE|KEYS[|HOW[|BEFORE]]
# WHERE is where the program waits: "ask:TEXT", the question TEXT at the end
# of the transcript, blanks and line ends after it left out (the answers'
# line ends are the terminal's echo, not in it; "ask:" a wait for Enter after
# a table); "shot:N", the window showing the picture N of the
# run's snapshots; "text:N", the window's text screen as in snapshot N (the
# cursor left out). KEYS are what is typed there after fg (printf's escapes:
# \r Enter, \033 Esc, \033[A to \033[D the arrows). HOW is how the program is
# stopped: "ctrl-z" typed at the terminal (the default) or "tstp", SIGTSTP
# sent from outside with the program's window focused. BEFORE is typed before
# the stop: half an answer, which the terminal drops (its line discipline
# flushes the input on Ctrl-Z), while the window's own line keeps it.
#
# At each stage: the shell shows the job stopped and its terminal's modes are
# the shell's (stty -a as before the run); the window's picture, lost meanwhile
# (the window hidden and shown again), is there again after fg; what is typed
# then is taken. With --window, Ctrl-Z right after the last key as well. At
# the end: exit code 0, the terminal's modes as before, and in the terminal
# the transcript of the run without stops.

stops_ref=""

# stops_is_stopped PID / stops_is_running PID: the process's state.
stops_is_stopped() { [[ "$(ps -o stat= -p "$1" 2>/dev/null || true)" == T* ]]; }
stops_is_running() { [[ "$(ps -o stat= -p "$1" 2>/dev/null || true)" == [RSD]* ]]; }
stops_gone() { [[ "$(ps -o stat= -p "$1" 2>/dev/null || true)" == "" ]]; }
stops_gone_or_stopped() { stops_gone "$1" || stops_is_stopped "$1"; }
stops_gone_or_running() { stops_gone "$1" || stops_is_running "$1"; }

# stops_until COMMAND...: until it holds, 10 s at most (lib.sh's pace).
stops_until() {
    local end=$(($(now_ms) + 10000))
    until "$@"; do
        [ "$(now_ms)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# stops_reference KEYS [ARG]: the run without stops, scripted: its snapshots
# in $stops_ref, its transcript in $work/reference.
stops_reference() {
    stops_ref="$work/reference-shots"
    rm -rf "$stops_ref" && mkdir "$stops_ref"
    # shellcheck disable=SC2059 # the keys are printf's format, escapes and all
    printf "$1" | ORGANCLOCK_SNAPSHOTS="$stops_ref" "$program" ${2:+"$2"} >"$work/reference" ||
        fail "the run without stops failed"
}

# stops_asks TEXT SIZE: the transcript has grown past SIZE bytes and ends
# with the question TEXT (blanks and line ends after it left out), or with a
# line end where TEXT is empty.
stops_asks() {
    local size end
    size=$(stat -c %s "$work/out" 2>/dev/null || echo 0)
    [ "$size" -gt "$2" ] || return 1
    end=$(
        tail -c 300 "$work/out"
        echo .
    )
    end=${end%.}
    if [ -z "$1" ]; then
        [[ "$end" == *$'\n' ]]
    else
        end=${end%"${end##*[!$' \n']}"}
        [[ "$end" == *"$1" ]]
    fi
}

# stops_window: the program's window (the chart's, or the whole run's), once
# it is mapped.
stops_window() {
    local id
    stops_until stops_has_window || fail "no window of the program (state \"$(ps -o stat= -p "$stops_pid" || true)\")"
    id=$(xdotool search --onlyvisible --pid "$stops_pid" 2>/dev/null | head -n1)
    echo "$id"
}
stops_has_window() { [ -n "$(xdotool search --onlyvisible --pid "$stops_pid" 2>/dev/null || true)" ]; }

# stops_shows KIND N FILE: the window's grab in FILE shows snapshot N: the
# picture itself ("shot"), or the text screen's cells ("text").
stops_shows() {
    local shot
    shot=$(printf '%s/%04d.png' "$stops_ref" "$2")
    [ -f "$shot" ] || fail "the run without stops has no snapshot $2"
    if [ "$1" = shot ]; then
        local differ
        differ=$(convert "$3" -sample 50% png:- | compare -metric AE - "$shot" null: 2>&1 || true)
        [ "$differ" = 0 ] && return 0
        mismatch="$differ pixels differ from snapshot $2"
        return 1
    fi
    [ "$(text_rows "$3" 0 30)" = "$("$TEXT_SCREEN_ROWS" "$shot" 0 30)" ] && return 0
    mismatch="the text screen is not snapshot $2's"
    return 1
}

# stops_same FILE1 FILE2: the two grabs show the same (the text screen's cells,
# the cursor left out, or the picture itself).
stops_same() {
    if [ "$stops_kind" = text ]; then
        [ "$(text_rows "$1" 0 30)" = "$(text_rows "$2" 0 30)" ]
    else
        [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
    fi
}
# stops_echoed N TEXT FILE: the grab's text screen has TEXT's characters lit
# beyond snapshot N's: the half answer is echoed whole.
stops_echoed() {
    local shot lit typed=${2// /}
    shot=$(printf '%s/%04d.png' "$stops_ref" "$1")
    lit=$("$TEXT_SCREEN_ROWS" "$shot" 0 30 | tr -d '.\n' | wc -c)
    [ "$(text_rows "$3" 0 30 | tr -d '.\n' | wc -c)" -eq $((lit + ${#typed})) ]
}

# stops_type WINDOW KEYS: types the keys at the terminal, or into the window
# where one is given.
stops_type() {
    local keys
    # shellcheck disable=SC2059
    printf -v keys "$2"
    if [ -z "$1" ]; then
        t send-keys -l -- "$keys"
        return
    fi
    while [ -n "$keys" ]; do
        case $keys in
        $'\033['[ABCD]*)
            case ${keys:2:1} in A) send_keys "$1" Up ;; B) send_keys "$1" Down ;; C) send_keys "$1" Right ;; D) send_keys "$1" Left ;; esac
            keys=${keys:3}
            ;;
        $'\033'*) send_keys "$1" Escape && keys=${keys:1} ;;
        $'\r'*) send_keys "$1" Return && keys=${keys:1} ;;
        *)
            local text=${keys%%[$'\033\r']*}
            type_text "$1" "$text"
            keys=${keys:${#text}}
            ;;
        esac
    done
}

# stops_stop HOW WINDOW: stops the program, checks the shell's terminal while
# it is stopped, hides and shows its window, and continues it with fg.
stops_stop() {
    t send-keys -R \; clear-history # the screen cleared
    if [ "$1" = tstp ]; then
        xdotool windowfocus --sync "$2" 2>/dev/null || xdotool windowfocus "$2"
        kill -TSTP "$stops_pid"
    else
        t send-keys C-z
    fi
    stops_until stops_is_stopped "$stops_pid" || fail "$stops_where: $1 did not stop the program"
    stops_stopped_then_fg "$2"
}

# stops_stopped_then_fg [WINDOW]: the shell shows the job stopped and its
# terminal's modes are the shell's; the window is hidden and shown again; fg.
stops_stopped_then_fg() {
    stops_until shows "Stopped" || fail "$stops_where: the shell does not show the job stopped"
    rm -f "$work/stopped"
    type_line "stty -a > stopped"
    stops_until has_file "$work/stopped" || fail "$stops_where: no terminal modes while stopped"
    diff "$work/before" "$work/stopped" >/dev/null ||
        fail "$stops_where: the terminal while stopped is not the shell's: $(diff "$work/before" "$work/stopped")"
    if [ -n "${1:-}" ]; then
        xdotool windowunmap --sync "$1"
        xdotool windowmap --sync "$1"
    fi
    type_line "fg"
    stops_until stops_gone_or_running "$stops_pid" || fail "$stops_where: fg did not continue the program"
}

# stops_at_each_stage MODE TABLE [ARG]: the run of the table's stages, MODE
# "terminal" (standard output to a transcript) or "window" (--window, which
# ARG then is).
stops_at_each_stage() {
    local mode=$1 table=$2 arg=${3:-} all="" row where keys how before size=0 win="" n
    local -a rows
    mapfile -t rows < <(printf '%s\n' "$table" | sed '/^[[:space:]]*$/d; s/^[[:space:]]*//')
    for row in "${rows[@]}"; do
        IFS='|' read -r where keys how before <<<"$row"
        [ "$mode" = window ] && all+=$before # the window's line keeps it
        all+=$keys
    done
    if [ "$mode" = window ]; then
        [ -x "${TEXT_SCREEN_ROWS:-}" ] ||
            fail "TEXT_SCREEN_ROWS does not name the built text_screen_rows (ctest sets it)"
    fi
    stops_reference "$all" "$arg"
    # The pid file of an earlier run in the same folder goes too: else the
    # wait below can read the ended program's id before the new one is written.
    rm -f "$work/before" "$work/after" "$work/code" "$work/out" "$work/pid"
    t send-keys -R \; clear-history
    local display=""
    [ -n "${DISPLAY:-}" ] && display="DISPLAY=$DISPLAY"
    type_line "stty -a > before; $display $program $arg >out 2>err & echo \$! > pid; fg %% >/dev/null"
    stops_until has_file "$work/pid" || fail "the program did not start"
    stops_pid=$(cat "$work/pid")
    rm -f "$work/pid"
    for row in "${rows[@]}"; do
        IFS='|' read -r where keys how before <<<"$row"
        stops_where="$mode mode, at $where"
        stops_kind=${where%%:*}
        n=${where#*:}
        win=""
        if [ "$stops_kind" = ask ]; then
            stops_until stops_asks "$n" "$size" || fail "$stops_where: the question was not asked: $(tail -c 200 "$work/out")"
            size=$(stat -c %s "$work/out")
        else
            win=$(stops_window)
            grab_until "$win" "$work/stage.xwd" "snapshot $n ($stops_where)" stops_shows "$stops_kind" "$n" "$work/stage.xwd"
        fi
        if [ -n "$before" ]; then
            stops_type "$win" "$before"
            if [ -n "$win" ]; then
                grab_until "$win" "$work/stage.xwd" "\"$before\" typed ($stops_where)" stops_echoed "$n" "$before" "$work/stage.xwd"
            fi
        fi
        stops_stop "${how:-ctrl-z}" "$win"
        if [ -n "$win" ]; then
            grab_until "$win" "$work/again.xwd" "the picture again after fg ($stops_where)" stops_same "$work/stage.xwd" "$work/again.xwd"
        fi
        stops_type "$win" "$keys"
    done
    if [ "$mode" = window ]; then
        # Right after the end: Ctrl-Z at once after the last key, which went
        # to the window, meets the program in its end (or the shell after it).
        stops_where="window mode, right after the end"
        t send-keys -R \; clear-history
        t send-keys C-z
        stops_until stops_gone_or_stopped "$stops_pid" || fail "$mode mode: the program did not end"
        if stops_is_stopped "$stops_pid"; then
            stops_stopped_then_fg
        fi
    fi
    stops_until stops_gone "$stops_pid" || fail "$mode mode: the program did not end"
    type_line "echo \$? > code; stty -a > after"
    stops_until has_file "$work/after" || fail "$mode mode: no terminal modes after the end"
    [ "$(cat "$work/code")" = 0 ] || fail "$mode mode: exit code $(cat "$work/code"): $(cat "$work/err")"
    diff "$work/before" "$work/after" >/dev/null || fail "$mode mode: the terminal changed: $(diff "$work/before" "$work/after")"
    if [ "$mode" = terminal ]; then
        cmp -s "$work/reference" "$work/out" ||
            fail "the transcript differs from the run without stops: $(diff "$work/reference" "$work/out" | head -n 20)"
    fi
}
