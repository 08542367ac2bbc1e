# shellcheck shell=bash
# What the installation tests share: the files an installation holds, and a run of the installed program
# on an X server, a session bus and a scratch home of its own, so that it meets no other test's program
# (one instance per session, one grab of the hot key per X server).

# The files installed under the prefix (the udev rule is listed by each test: its place depends on the
# prefix).
prefix_files=(
    bin/zandrel
    libexec/zandrel/zandrel-setup-uinput
    lib/modules-load.d/zandrel.conf
    share/zandrel/input-permission.html
    share/polkit-1/actions/org.zandrel.Zandrel.policy
    share/applications/org.zandrel.Zandrel.desktop
    share/metainfo/org.zandrel.Zandrel.metainfo.xml
    share/icons/hicolor/scalable/apps/org.zandrel.Zandrel.svg
    share/icons/hicolor/symbolic/apps/org.zandrel.Zandrel-symbolic.svg
    share/doc/zandrel/copyright
    share/doc/zandrel/changelog.gz
    share/man/man1/zandrel.1.gz
)
icon_sizes=(16 22 24 32 48 64 128 256 512)
for size in "${icon_sizes[@]}"; do
    prefix_files+=("share/icons/hicolor/${size}x${size}/apps/org.zandrel.Zandrel.png")
done
missing_file_line='找不到随程序安装的文件'

fail() {
    echo "FAIL: $*"
    exit 1
}

# check_policy FILE HELPER: FILE is a valid polkit policy (against polkit's own DTD, from polkitd) whose
# action org.zandrel.Zandrel.setup-uinput asks for an administrator's password, kept for a while at the
# seat, and runs HELPER, the installed helper's path that the program hands pkexec.
check_policy() {
    local file=$1 helper=$2 dtd=/usr/share/polkit-1/policyconfig-1.dtd action field value
    [[ -f $dtd ]] || fail "$dtd is missing (Debian package polkitd; scripts/setup installs it)"
    xmllint --noout --dtdvalid "$dtd" "$file" || fail "$file is not valid against $dtd"
    action='//action[@id="org.zandrel.Zandrel.setup-uinput"]'
    # Each field as "XPATH WANTED" (the XPaths hold no space).
    for field in "annotate[@key=\"org.freedesktop.policykit.exec.path\"] $helper" \
        "defaults/allow_active auth_admin_keep" "defaults/allow_inactive auth_admin" "defaults/allow_any auth_admin"; do
        value=$(xmllint --xpath "string($action/${field%% *})" "$file")
        [[ $value == "${field#* }" ]] || fail "$file: $action/${field%% *} is '$value', not '${field#* }'"
    done
    echo "ok: $file is a valid polkit policy; its action runs $helper"
}

# The calling script runs under a session bus of its own (it is run again under dbus-run-session).
if [[ -z ${ZANDREL_INSTALL_TEST_BUS:-} ]]; then
    ZANDREL_INSTALL_TEST_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

# A scratch directory and an Xvfb of the script's own, both gone when it ends; a script that leaves more
# behind to undo defines cleanup_more.
scratch=$(mktemp -d /tmp/zandrel-install-test.XXXXXX)
xvfb_pid=
cleanup() {
    if declare -F cleanup_more >/dev/null; then
        cleanup_more
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

start_display() {
    local fifo
    fifo=$(mktemp -u "$scratch/displayfd.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    export DISPLAY=:$number
}

# run_program PROGRAM [WHILE_SHOWN]: starts PROGRAM with a scratch home, waits until its window is shown
# (the hot-key line follows it), runs the command WHILE_SHOWN if given, and ends the program with SIGTERM,
# which must end it in order. Leaves its output in $program_output and the WM_CLASS of its window
# ("instance" "class") in $program_wm_class.
program_output=
program_wm_class=
run_program() {
    local program=$1 while_shown=${2:-} home log pid
    home=$(mktemp -d "$scratch/home.XXXXXX")
    log=$home/output
    mkdir -m 700 "$home/runtime"
    env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
        "$program" >"$log" 2>&1 &
    pid=$!
    local waited=0
    until grep -q '热键' "$log"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            fail "$program ended early: $(cat "$log")"
        fi
        if ((waited >= 200)); then
            kill -KILL "$pid"
            fail "$program showed no window within 20 s: $(cat "$log")"
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    program_wm_class=$(xwininfo -root -tree | grep -F '"ORVANDEL' | grep -o '("[^)]*")' | head -n 1)
    if [[ -n $while_shown ]]; then
        $while_shown || {
            kill -KILL "$pid"
            fail "$while_shown failed while $program ran: $(cat "$log")"
        }
    fi
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    program_output=$(cat "$log")
    ((status == 0)) || fail "$program ended with status $status on SIGTERM: $program_output"
}

# The commands of the desktop entry's actions (Exec lines after its main group), with `zandrel` as the
# entry names it.
desktop_action_commands() {
    sed -n '/^\[Desktop Action /,$ s/^Exec=//p' "$1"
}

# check_desktop_actions PROGRAM DESKTOP_FILE EXPECTED_STATUS: each action's command, run with PROGRAM for
# `zandrel` and without a display (the actions reach the running program over the session bus), exits
# with EXPECTED_STATUS: 0 while the program runs, 1 (no instance; an unknown option would give 2) when not.
check_desktop_actions() {
    local program=$1 desktop_file=$2 expected=$3 command arguments status
    while read -r command; do
        read -r -a arguments <<<"${command#zandrel}"
        status=0
        env -u DISPLAY "$program" "${arguments[@]}" </dev/null >"$scratch/action.log" 2>&1 || status=$?
        ((status == expected)) ||
            fail "the desktop action '$command' ended with $status, not $expected: $(cat "$scratch/action.log")"
    done < <(desktop_action_commands "$desktop_file")
}

# check_program_finds_its_files PROGRAM DESKTOP_FILE: the program, started, reports no missing installed
# file, its window's WM_CLASS is the desktop entry's StartupWMClass, and the entry's actions work on it.
check_program_finds_its_files() {
    local program=$1 desktop_file=$2 wm_class
    [[ -n $(desktop_action_commands "$desktop_file") ]] || fail "$desktop_file has no actions"
    check_desktop_actions "$program" "$desktop_file" 1
    # shellcheck disable=SC2317 # run by run_program
    actions_while_shown() { check_desktop_actions "$program" "$desktop_file" 0; }
    run_program "$program" actions_while_shown
    if grep -F "$missing_file_line" <<<"$program_output"; then
        fail "$program does not find the files installed with it"
    fi
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
    [[ $program_wm_class == "(\"zandrel\" \"$wm_class\")" ]] ||
        fail "the window's WM_CLASS is $program_wm_class; the desktop entry says StartupWMClass=$wm_class"
    echo "ok: $program finds its help page and set-up helper; WM_CLASS $program_wm_class; the desktop actions work"
}
