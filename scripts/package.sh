#!/usr/bin/env bash
# package.sh: builds what a release ships (release flags; no tests, no benchmarks) and writes the
# release artefacts to dist/: zu-plugins_VERSION_ARCH.deb, zu-plugins-VERSION-windows-x86_64.zip,
# zu-plugins-VERSION-windows-x86.zip and SHA256SUMS. The same sources give the same bytes: every
# time inside is SOURCE_DATE_EPOCH (when it is not set, the last commit's time), and file order,
# owners and modes are fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022
export LC_ALL=C TZ=UTC
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DZU_BUILD_TESTS=OFF -DZU_RELEASE=ON)
# Linux: Debian's hardening flags, all of them (with the build folder's path mapped away); the
# optimisation is the release's; no debugging information.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compile="$(DEB_CFLAGS_MAINT_STRIP='-g -O2' DEB_CXXFLAGS_MAINT_STRIP='-g -O2' dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
link=$(dpkg-buildflags --get LDFLAGS)
scripts/build.sh build-release "${release[@]}" "-DCMAKE_CXX_FLAGS=$compile" \
    "-DCMAKE_C_FLAGS=$compile" "-DCMAKE_EXE_LINKER_FLAGS=$link" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" -- shipped
for arch in x86_64 i686; do
    scripts/build.sh "build-release-mingw$([ "$arch" = x86_64 ] && echo 64 || true)" \
        "${release[@]}" -DZU_BUILD_TOOLS=OFF -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-$arch.cmake" \
        -DCMAKE_MODULE_LINKER_FLAGS_RELEASE=-s -- shipped
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
changelog_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$changelog_version" != "$version" ]; then
    echo "package.sh: packaging/debian/changelog's last entry is $changelog_version, the project" \
        "is $version: add an entry for $version" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dist=$PWD/dist
rm -rf "$dist"
mkdir "$dist"

# Every file and folder under $1 gets SOURCE_DATE_EPOCH as its time.
set_times() {
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# The Debian package: staged as dpkg-gencontrol and dpkg-shlibdeps expect it (debian/PACKAGE in
# a folder with the source's debian/control and changelog), then built by dpkg-deb.
deb_tree() {
    local root=$work/deb/debian/zu-plugins
    local doc=$root/usr/share/doc/zu-plugins
    mkdir -p "$root/DEBIAN"
    cp packaging/debian/control packaging/debian/changelog "$work/deb/debian/"
    DESTDIR=$root cmake --install build-release --prefix /usr >/dev/null
    # As dh_strip does: no symbols, no compiler notes.
    find "$root/usr/bin" -type f -exec strip --remove-section=.comment --remove-section=.note {} +
    find "$root/usr/lib" -type f -name '*.so' \
        -exec strip --remove-section=.comment --remove-section=.note --strip-unneeded {} +

    mkdir -p "$root/usr/share/man/man1" "$work/help"
    local tool name
    for tool in "$root"/usr/bin/*; do
        name=${tool##*/}
        help_for_help2man "$tool" >"$work/help/$name"
        chmod +x "$work/help/$name"
        help2man --no-info --section=1 --source="Zu plug-ins $version" \
            --include="packaging/man/$name.h2m" --output="$work/$name.1" "$work/help/$name"
        gzip -9n <"$work/$name.1" >"$root/usr/share/man/man1/$name.1.gz"
    done

    mkdir -p "$doc"
    debian_copyright <LICENSE >"$doc/copyright"
    gzip -9n <packaging/debian/changelog >"$doc/changelog.gz"

    (cd "$work/deb" && dpkg-shlibdeps -Tdebian/substvars \
        $(find debian/zu-plugins -type f \( -path '*/bin/*' -o -name '*.so' \) | sort))
    (cd "$work/deb" && dpkg-gencontrol -pzu-plugins -v"$version" -Tdebian/substvars \
        -Pdebian/zu-plugins)
    (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | sort |
        xargs md5sum) >"$root/DEBIAN/md5sums"
    chmod 0644 "$root/DEBIAN/md5sums"
    set_times "$root"
    dpkg-deb --root-owner-group -Zxz --build "$root" "$dist/" >/dev/null
}

# A program that prints TOOL's output in the shape help2man reads: the synopsis on lines that
# start "Usage:" and "or:", a blank line before the options.
help_for_help2man() {
    cat <<END
#!/bin/sh
"$1" "\$@" | awk -v tool="${1##*/}" '
    NR == 1 { sub(/^usage:/, "Usage:"); synopsis = 1; print; next }
    synopsis && \$1 == tool { sub(/^ +/, "   or: "); print; next }
    { synopsis = 0 }
    /^ +-/ && !options { options = 1; if (last != "") print "" }
    { print; last = \$0 }'
END
}

# Debian's machine-readable copyright file, from LICENSE: its copyright line and its text.
debian_copyright() {
    awk 'BEGIN {
             print "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
             print "Upstream-Name: zu-plugins"
             print ""
             print "Files: *"
         }
         /^Copyright \(c\) / && !holder { holder = substr($0, 15); print "Copyright: " holder
                                          print "License: Expat"; next }
         !holder { next }
         /^$/ { if (started) blank = 1; next }
         { if (blank) print " ."; blank = 0; started = 1; print " " $0 }'
}

# A Windows zip: the four DLLs, README.txt and LICENSE.txt (Windows line ends) in one folder.
windows_zip() {
    local build=$1 arch=$2 bits=$3
    local name=zu-plugins-$version-windows-$arch
    local dir=$work/$name
    # Stripped by the linker: strip would put its own time into the PE header.
    DESTDIR= cmake --install "$build" --prefix "$dir" >/dev/null
    sed -e "s/@VERSION@/$version/g" -e "s/@BITS@/$bits/g" -e 's/$/\r/' \
        packaging/windows/README.txt >"$dir/README.txt"
    sed 's/$/\r/' LICENSE >"$dir/LICENSE.txt"
    chmod 0644 "$dir"/*
    set_times "$dir"
    (cd "$work" && find "$name" -type f | sort | zip -X -D -9 -q "$dist/$name.zip" -@)
}

deb_tree
windows_zip build-release-mingw64 x86_64 64
windows_zip build-release-mingw x86 32
(cd dist && sha256sum zu-plugins* >SHA256SUMS)
ls -l dist
