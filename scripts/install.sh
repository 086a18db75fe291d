#!/usr/bin/env bash
# install.sh [--remove] [--build BUILD] [DIR]: copies the built plug-ins to DIR (relative to where it is run),
# by default where Linux hosts look ($HOME/.vst); with --remove takes them out of it again.
# Each file is written under a temporary name beside its target and renamed into place, so a
# program that has the old file loaded keeps it whole.
set -euo pipefail

usage() {
    cat <<'TEXT'
usage: scripts/install.sh [--remove] [--build BUILD] [DIR]
Copies the built plug-ins (build/plugins/*.so) into DIR, a folder your host scans
(default ~/.vst; a relative DIR is taken from the current folder).
  --remove       remove those plug-ins from DIR instead
  --build BUILD  the build folder to take them from (default: the repository's build/)
  -h, --help     this text
TEXT
}

# Puts the file SRC into the folder DIR under its own name, as described above.
install_file() {
    local src=$1 dir=$2 temporary
    temporary=$(mktemp "$dir/.${src##*/}.XXXXXX")
    if cp "$src" "$temporary" && chmod --reference="$src" "$temporary" &&
        mv -f "$temporary" "$dir/${src##*/}"; then
        echo "'$src' -> '$dir/${src##*/}'"
    else
        rm -f "$temporary"
        return 1
    fi
}

remove=0
target=
build=$(cd "$(dirname "$0")/.." && pwd)/build
while [ $# -gt 0 ]; do
    arg=$1
    shift
    case $arg in
    -h | --help) usage; exit 0 ;;
    --remove) remove=1 ;;
    --build)
        if [ $# -eq 0 ]; then echo "install.sh: --build needs a folder" >&2; exit 2; fi
        build=$1
        shift ;;
    -*) echo "install.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
    *)
        if [ -n "$target" ]; then
            echo "install.sh: one DIR only" >&2; usage >&2; exit 2
        fi
        target=$arg ;;
    esac
done
target=${target:-$HOME/.vst}

shopt -s nullglob
plugins=("$build"/plugins/*.so)
if [ ${#plugins[@]} -eq 0 ]; then
    echo "install.sh: no plug-ins in $build/plugins: run scripts/demo.sh (or scripts/build.sh) first" >&2
    exit 1
fi
if [ $remove -eq 1 ]; then
    for plugin in "${plugins[@]}"; do
        installed="$target/${plugin##*/}"
        if [ -e "$installed" ]; then rm -v "$installed"; fi
    done
    exit 0
fi
mkdir -p "$target"
for plugin in "${plugins[@]}"; do
    install_file "$plugin" "$target"
done
