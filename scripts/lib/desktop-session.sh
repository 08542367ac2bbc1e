# shellcheck shell=bash
# Sourced by scripts/run, and by its test (tests/scripts/run_session_test), which runs the built program
# through it without a build.
#
# run_in_desktop PROGRAM [ARGUMENT...]
#   Runs PROGRAM with what a desktop session gives a program, starting what is missing: an Xvfb when there is
#   no display (neither DISPLAY nor WAYLAND_DISPLAY), a session bus when there is none, a private runtime
#   directory when XDG_RUNTIME_DIR is unset; all in a scratch directory, nothing in HOME. When nothing is
#   missing, PROGRAM replaces the script. Otherwise it runs as a child in a session of its own: SIGTERM, SIGINT
#   and SIGHUP sent to the script are passed on to it once (its orderly exit runs; a Ctrl-C at the terminal
#   reaches it through the script only, so it is not taken for a second signal), and whenever it ends, what
#   was started is stopped and removed. The script then exits with PROGRAM's status.

# shellcheck source=scripts/lib/scratch-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/scratch-session.sh"

run_in_desktop() {
    local display=false bus=false runtime=false
    [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]] && display=true
    [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] && bus=true
    [[ -z ${XDG_RUNTIME_DIR:-} ]] && runtime=true
    if ! $display && ! $bus && ! $runtime; then
        exec "$@"
    fi

    scratch=$(mktemp -d -t zandrel-run.XXXXXX)
    trap stop_scratch_session EXIT
    local started=()
    if $display; then
        start_xvfb
        started+=("Xvfb on $DISPLAY")
    fi
    if $bus; then
        start_session_bus
        started+=("a session bus")
    fi
    if $runtime; then
        mkdir -m 700 "$scratch/runtime"
        export XDG_RUNTIME_DIR=$scratch/runtime
        started+=("a runtime directory")
    fi
    local list=${started[0]}
    ((${#started[@]} == 1)) || printf -v list '%s, ' "${started[@]:0:${#started[@]}-1}"
    ((${#started[@]} == 1)) || list="${list%, } and ${started[-1]}"
    echo "run: started $list for Zandrel; they end when it ends"

    setsid "$@" &
    local program=$! status interrupted signal
    for signal in TERM INT HUP; do
        # shellcheck disable=SC2064 # the signal's name is fixed here
        trap "interrupted=true; kill -s $signal $program 2>/dev/null || true" "$signal"
    done
    # A trapped signal ends the wait early; waiting again gives the program's own status (bash keeps it).
    while :; do
        interrupted=false
        status=0
        wait "$program" || status=$?
        $interrupted || break
    done
    exit "$status"
}
