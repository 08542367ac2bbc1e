# shellcheck shell=bash
# Sourced by scripts/test, scripts/bench, tests/support/isolated-session and scripts/lib/desktop-session.sh: a
# desktop session of the script's own, so nothing it runs touches the user's display, settings, session bus
# or temporary files.
#
# start_scratch_session NAME [--no-display]
#   Makes the scratch directory $scratch (zandrel-NAME.XXXXXX in $TMPDIR, else /tmp), starts an Xvfb there
#   (start_xvfb; with --no-display none, and DISPLAY is unset) and points HOME, XDG_CONFIG_HOME,
#   XDG_RUNTIME_DIR and TMPDIR into it; WAYLAND_DISPLAY, XDG_SESSION_TYPE and the session bus are unset.
#   Everything is removed and stopped when the script exits.
# start_xvfb
#   Starts an Xvfb on a free display (1920x1080, no TCP, no reset between clients) and exports DISPLAY. It runs
#   in a session of its own, so a Ctrl-C at the terminal reaches only the script.
# start_session_bus
#   Starts a session bus (a dbus-daemon of the script's own; dbus-launch would write ~/.dbus/session-bus/)
#   and exports DBUS_SESSION_BUS_ADDRESS. stop_session_bus stops it; so does the end of the script.

scratch=
xvfb_pid=
bus_pid=

stop_scratch_session() {
    stop_session_bus
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [[ -n $scratch ]]; then rm -rf "$scratch"; fi
}

start_scratch_session() {
    unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
    scratch=$(mktemp -d -t "zandrel-$1.XXXXXX")
    trap stop_scratch_session EXIT

    if [[ ${2:-} == --no-display ]]; then
        unset DISPLAY
    else
        start_xvfb
    fi

    mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime" "$scratch/tmp"
    chmod 700 "$scratch/runtime"
    # The temporary folder is a /tmp of the session's (sticky, open to all), reachable through the scratch
    # folder: tests run the program as nobody with its scratch folders made in here.
    chmod 711 "$scratch"
    chmod 1777 "$scratch/tmp"
    # TMPDIR too: what a test process leaves when it dies before cleaning up (a QTemporaryDir) stays in here.
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime TMPDIR=$scratch/tmp
    # The session is the Xvfb's (tests of Wayland start a weston of their own: tests/support/weston-session).
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
}

start_xvfb() {
    local fifo number
    fifo=$(mktemp -u "$scratch/displayfd.XXXXXX")
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    read -r number <"$fifo"
    export DISPLAY=:$number
}

start_session_bus() {
    stop_session_bus
    local fifo socket address
    fifo=$(mktemp -u "$scratch/bus-address.XXXXXX")
    mkfifo "$fifo"
    # An abstract socket: nothing on disk, and no path that nested scratch directories could make too long.
    socket=unix:abstract=$(mktemp -u zandrel-bus.XXXXXXXXXXXX)
    # As root, dbus-daemon raises its open-file limit to 65536, and says so on every start where it may not (a
    # container without CAP_SYS_RESOURCE whose hard limit is lower). The bus's soft limit goes up to the hard
    # one here; where that is still short of 65536, the bus logs to the system log only.
    (
        ulimit -n "$(ulimit -Hn)"
        logging=()
        limit=$(ulimit -n)
        if [[ $(id -u) == 0 && $limit != unlimited ]] && ((limit < 65536)); then logging=(--syslog-only); fi
        # The services the bus starts (the accessibility bus, say) inherit its environment: with the address
        # in it, they do not start a bus of their own through dbus-launch.
        DBUS_SESSION_BUS_ADDRESS=$socket exec dbus-daemon --session --nofork --nopidfile "${logging[@]}" \
            --print-address=3 --address="$socket" 3>"$fifo"
    ) &
    bus_pid=$!
    if ! read -r address <"$fifo" || [[ -z $address ]]; then
        echo "${0##*/}: the session bus did not start" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS=$address
}

stop_session_bus() {
    if [[ -n $bus_pid ]]; then
        kill "$bus_pid" 2>/dev/null || true
        wait "$bus_pid" 2>/dev/null || true
    fi
    bus_pid=
    unset DBUS_SESSION_BUS_ADDRESS
}
