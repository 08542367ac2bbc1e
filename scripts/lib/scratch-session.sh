# shellcheck shell=bash
# Sourced by scripts/test and scripts/bench: a desktop session of the script's own, so nothing it runs touches
# the user's display, settings or session bus.
#
# start_scratch_session NAME [--no-display]
#   Makes the scratch directory $scratch (/tmp/zandrel-NAME.XXXXXX), starts an Xvfb on a free display
#   (1920x1080, no TCP, no reset between clients; with --no-display none, and DISPLAY is unset) and points
#   DISPLAY, HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR into it; WAYLAND_DISPLAY, XDG_SESSION_TYPE and the session bus are unset. Everything is removed and stopped
#   when the script exits.
# start_session_bus
#   Starts a session bus for the rest of the script (as a desktop has one), stopped when the script exits.

scratch=
xvfb_pid=

stop_scratch_session() {
    if [[ -n ${DBUS_SESSION_BUS_PID:-} ]]; then kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [[ -n $scratch ]]; then rm -rf "$scratch"; fi
}

start_scratch_session() {
    unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
    scratch=$(mktemp -d "/tmp/zandrel-$1.XXXXXX")
    trap stop_scratch_session EXIT

    if [[ ${2:-} == --no-display ]]; then
        unset DISPLAY
    else
        mkfifo "$scratch/displayfd"
        Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
            3>"$scratch/displayfd" 2>"$scratch/xvfb.log" &
        xvfb_pid=$!
        local number
        read -r number <"$scratch/displayfd"
        export DISPLAY=:$number
    fi

    mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
    # The session is the Xvfb's (tests of Wayland start a weston of their own: tests/support/weston-session).
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
}

start_session_bus() {
    eval "$(dbus-launch --sh-syntax)"
}
