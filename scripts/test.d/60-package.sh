# The release artefacts: the package through lintian, installed, removed; the zips; same bytes twice.
# needs: base toolkit win32 package
# scripts/package.sh, then: lintian finds no error or warning; the package installs with dpkg -i
# (as root; removed again whatever happens), its plug-ins load in a scan of their folder, every
# tool has its manual page and prints the version, and dpkg -r leaves none of its files; each
# zip holds exactly the four DLLs of its width and the two text files; a second run of
# package.sh over the same build outputs, from another umask, time zone and file times, gives
# byte-identical artefacts.
set -euo pipefail

plugins=(ZuLoFi ZuOverdrive ZuTarvel2 ZuTremolo)
package=zu-plugins

if [ "$(id -u)" -ne 0 ]; then
    echo "package step: installs a Debian package, so it runs as root" >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    echo "package step: $package is installed on this machine; remove it first (dpkg -r $package)" >&2
    exit 1
fi

work=$(mktemp -d)
installed=
cleanup() {
    if [ -n "$installed" ]; then dpkg -r "$package" >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
# check NAME COMMAND...: one check, counted; its output is shown when it fails.
check() {
    local name=$1
    shift
    if "$@" >"$work/out" 2>&1; then
        passed=$((passed + 1))
        echo "ok: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
        sed 's/^/    /' "$work/out"
    fi
}

start=$SECONDS
scripts/package.sh
echo "package.sh: $((SECONDS - start)) s"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
deb=dist/${package}_${version}_$(dpkg --print-architecture).deb

# --- The Debian package ---
lintian_clean() {
    lintian --fail-on error,warning "$deb"
}
check "lintian finds no error or warning" lintian_clean

# What the package holds, and which of its folders the machine has before it.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||; /^$/d' | sort >"$work/contents"
while read -r path; do
    if [ -d "$path" ]; then echo "$path"; fi
done <"$work/contents" >"$work/folders-before"
mapfile -t tools < <(sed -n 's|^/usr/bin/||p' "$work/contents")

installed=yes
check "dpkg -i installs the package" dpkg -i "$deb"

scan_finds_plugins() {
    local output
    output=$(VST_PATH=/usr/lib/vst/zu-plugins /usr/bin/zu-inspect --scan) || return 1
    echo "$output"
    [ "$(grep -c . <<<"$output")" -eq ${#plugins[@]} ] || return 1
    local plugin
    for plugin in "${plugins[@]}"; do
        grep -q "^/usr/lib/vst/zu-plugins/$plugin.so: ok" <<<"$output" || return 1
    done
}
check "zu-inspect --scan of /usr/lib/vst/zu-plugins loads the four plug-ins" scan_finds_plugins

has_tools() {
    echo "tools: ${tools[*]}"
    [ ${#tools[@]} -gt 0 ]
}
check "the package has tools in /usr/bin" has_tools
prints_version() {
    local printed
    printed=$("/usr/bin/$1" --version) || return 1
    echo "$printed"
    [ "$printed" = "$1 $version" ]
}
has_page() {
    local page
    page=$(man -w "$1") || return 1
    echo "$page"
    [ "$page" = "/usr/share/man/man1/$1.1.gz" ]
}
for tool in "${tools[@]}"; do
    check "man -w finds $tool's page" has_page "$tool"
    check "$tool --version prints $version" prints_version "$tool"
done

check "dpkg -r removes the package" dpkg -r "$package"
installed=
nothing_left() {
    local path left=0
    while read -r path; do
        if grep -qxF "$path" "$work/folders-before"; then continue; fi
        if [ -e "$path" ] || [ -L "$path" ]; then
            echo "left: $path"
            left=1
        fi
    done <"$work/contents"
    return $left
}
check "none of the package's files or folders is left" nothing_left

# --- The Windows zips ---
# A PE file's machine type (8664 for x86_64, 14c for i386) and link time (seconds since 1970)
# from its header.
pe_header() {
    local header
    header=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
    [ "$(od -An -c -j "$header" -N 4 "$1" | tr -d ' ')" = 'PE\0\0' ] || return 1
    printf 'machine %x, link time %d\n' "$(od -An -tu2 -j $((header + 4)) -N 2 "$1" | tr -d ' ')" \
        "$(od -An -tu4 -j $((header + 8)) -N 4 "$1" | tr -d ' ')"
}
zip_holds() {
    local zip=dist/$package-$version-windows-$1.zip machine=$2
    local folder=$package-$version-windows-$1
    local expected name
    expected=$(printf "$folder/%s\n" "${plugins[@]/%/.dll}" LICENSE.txt README.txt | sort)
    unzip -Z1 "$zip" | sort >"$work/zip-list"
    if ! diff <(echo "$expected") "$work/zip-list"; then return 1; fi
    rm -rf "$work/unzipped"
    unzip -q "$zip" -d "$work/unzipped" || return 1
    for name in "${plugins[@]}"; do
        local found
        found=$(pe_header "$work/unzipped/$folder/$name.dll") || return 1
        echo "$name.dll: $found"
        # No link time: it would make every build's bytes different.
        [ "$found" = "machine $machine, link time 0" ] || return 1
    done
}
check "the 64-bit zip holds the four x86_64 DLLs (no link time) and the two texts" zip_holds x86_64 8664
check "the 32-bit zip holds the four i386 DLLs (no link time) and the two texts" zip_holds x86 14c
check "SHA256SUMS matches the artefacts" bash -c 'cd dist && sha256sum -c SHA256SUMS'

# --- The same bytes again ---
mv dist "$work/first"
find build-release/plugins build-release/bin build-release-mingw64/plugins \
    build-release-mingw/plugins -type f -exec touch {} +
start=$SECONDS
(umask 077 && TZ=XYZ-14 LC_ALL=C.UTF-8 scripts/package.sh >/dev/null)
echo "package.sh again: $((SECONDS - start)) s"
same_bytes() {
    diff <(cd "$work/first" && ls) <(cd dist && ls) || return 1
    local file
    for file in "$work"/first/*; do cmp "$file" "dist/${file##*/}" || return 1; done
}
check "a second run of package.sh gives byte-identical artefacts" same_bytes

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
