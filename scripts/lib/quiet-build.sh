# shellcheck shell=bash
# Sourced by scripts/setup and fuzz/run.
#
# quiet_configure BUILD_DIR CONFIGURE_COMMAND...
#   Runs CONFIGURE_COMMAND (its output dropped) when BUILD_DIR has no build.ninja yet.
# quiet_build LABEL BUILD_DIR [TARGET...]
#   Builds BUILD_DIR (only TARGETs and what they need, when given). Prints only what the compiler says; nothing
#   when everything is up to date. When the build fails, prints "LABEL: the build failed" and ends the script
#   with the build's status.
quiet_configure() {
    local build=$1
    shift
    if [[ ! -f $build/build.ninja ]]; then
        "$@" >/dev/null
    fi
}

quiet_build() {
    local label=$1 build=$2
    shift 2
    local targets=()
    (($#)) && targets=(--target "$@")
    # Ninja's "no work to do" is noise; the build's own status decides (not grep's, hence no pipefail here).
    set +e +o pipefail
    cmake --build "$build" "${targets[@]}" -- --quiet 2>&1 | grep -v '^ninja: no work to do.$'
    local status=${PIPESTATUS[0]}
    set -e -o pipefail
    if ((status != 0)); then
        echo "$label: the build failed"
        exit "$status"
    fi
}
