# script_support.sh, sourced by the test scripts that run programs on a display (with_xvfb.sh
# and the editor's end-to-end tests): the tools they need, a work folder removed at exit with
# the background program in $pid stopped first, and waiting for a file a program writes.

# need TOOL ...: exits 1 naming the first tool that is not installed.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "${0##*/}: missing: $tool" >&2; exit 1; }
    done
}

work=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

# wait_for_file FILE SECONDS: waits until FILE holds something, for at most SECONDS and only
# while the program in $pid (when set) runs; false when FILE is still empty.
wait_for_file() {
    local tries=$(($2 * 20))
    while [ "$tries" -gt 0 ]; do
        [ -s "$1" ] && return 0
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then break; fi
        sleep 0.05
        tries=$((tries - 1))
    done
    [ -s "$1" ]
}
