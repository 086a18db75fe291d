#!/usr/bin/env bash
# install.sh [--remove] [--build BUILD] [DIR]: copies the built plug-ins to DIR (relative to where it is run),
# by default where Linux hosts look: the VST 2 files to $HOME/.vst, the LV2 bundles to
# $HOME/.lv2; with --remove takes them out of it again.
# Each file is written under a temporary name beside its target and renamed into place, so a
# program that has the old file loaded keeps it whole.
set -euo pipefail

usage() {
    cat <<'TEXT'
usage: scripts/install.sh [--remove] [--build BUILD] [DIR]
Copies the built plug-ins into DIR, a folder your host scans: the VST 2 files
(build/plugins/*.so; default ~/.vst) and the LV2 bundles (build/lv2/*.lv2; default ~/.lv2).
A relative DIR is taken from the current folder.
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
vst_target=${target:-$HOME/.vst}
lv2_target=${target:-$HOME/.lv2}

shopt -s nullglob
plugins=("$build"/plugins/*.so)
bundles=("$build"/lv2/*.lv2)
if [ ${#plugins[@]} -eq 0 ]; then
    echo "install.sh: no plug-ins in $build/plugins: run scripts/demo.sh (or scripts/build.sh) first" >&2
    exit 1
fi
if [ $remove -eq 1 ]; then
    for plugin in "${plugins[@]}"; do
        installed="$vst_target/${plugin##*/}"
        if [ -e "$installed" ]; then rm -v "$installed"; fi
    done
    # A bundle's files, and its folder once nothing else is in it.
    for bundle in "${bundles[@]}"; do
        installed="$lv2_target/${bundle##*/}"
        for file in "$bundle"/*; do
            if [ -e "$installed/${file##*/}" ]; then rm -v "$installed/${file##*/}"; fi
        done
        if [ -d "$installed" ]; then rmdir --ignore-fail-on-non-empty "$installed"; fi
    done
    exit 0
fi
mkdir -p "$vst_target"
for plugin in "${plugins[@]}"; do
    install_file "$plugin" "$vst_target"
done
for bundle in "${bundles[@]}"; do
    mkdir -p "$lv2_target/${bundle##*/}"
    for file in "$bundle"/*; do
        install_file "$file" "$lv2_target/${bundle##*/}"
    done
done
