#!/usr/bin/env bash
# A packager's build of the sources with the games layout and without the tests (the packs
# taken from the main build), then:
#   - cmake --install into a prefix: the launcher and the tools' links in games/, the packs in
#     share/games/velorin/, the program folder in lib/velorin/; the installed capture tool
#     renders a frame from another folder;
#   - cpack -G DEB: dpkg-deb -c lists the program, the packs under usr/share, the manual pages
#     and the AppStream file; the dependencies come from dpkg-shlibdeps; the binaries are
#     stripped; the package unpacked with dpkg-deb -x renders a frame from there; lintian (when
#     installed) reports no error.
# Usage: games-layout-package.sh SOURCE_DIR MAIN_BUILD_DIR. Works in a folder of its own under
# TMPDIR and removes it.
set -euo pipefail
source_dir=$1
main_build=$2
jobs=${VELORIN_PACKAGE_JOBS:-8}
work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/log
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_file() {
    [ -f "$1" ] || fail "missing $1"
}
# Runs a step quietly; its output is shown when it fails.
step() {
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "FAIL: $*" >&2
        exit 1
    fi
}
# A frame at 5 s from the capture tool at $1, run from a fresh folder; checks the PNG.
renders_a_frame() {
    local elsewhere
    elsewhere=$(mktemp -d "$work/elsewhere.XXXXXX")
    if ! (cd "$elsewhere" && LIBGL_ALWAYS_SOFTWARE=1 "$1" --size 160x120 --at 5 --out frames \
        >"$log" 2>&1); then
        cat "$log" >&2
        fail "$1 rendered no frame"
        return
    fi
    local size
    size=$(stat -c %s "$elsewhere/frames/t005.000.png" 2>/dev/null || echo 0)
    [ "$size" -gt 1000 ] || fail "$1 wrote a frame of $size bytes"
}

step cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
    -DVELORIN_PREBUILT_PACKS="$main_build/bin"
step cmake --build "$work/build" -j"$jobs"

# Installed into a prefix.
prefix=$work/prefix
step cmake --install "$work/build" --prefix "$prefix"
for name in velorin velorin-capture zpk velorin-model; do
    [ -x "$prefix/games/$name" ] || fail "no $prefix/games/$name"
done
[ -e "$prefix/bin" ] && fail "a bin/ folder beside games/"
for name in data2.zpk data.zpk; do
    expect_file "$prefix/share/games/velorin/$name"
done
for name in velorin GLPort.dll AudioPort.dll libcorvane_win32.so velorin-capture; do
    expect_file "$prefix/lib/velorin/$name"
done
expect_file "$prefix/share/man/man6/velorin.6.gz"
expect_file "$prefix/share/metainfo/io.velorin.Velorin.metainfo.xml"
renders_a_frame "$prefix/games/velorin-capture"

# The Debian package.
step bash -c "cd '$work/build' && cpack -G DEB"
deb=$(ls "$work"/build/velorin_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/listing"
for path in usr/games/velorin usr/games/velorin-capture usr/lib/velorin/velorin \
    usr/lib/velorin/GLPort.dll usr/share/games/velorin/data2.zpk \
    usr/share/games/velorin/data.zpk usr/share/man/man6/velorin.6.gz \
    usr/share/man/man1/velorin-capture.1.gz usr/share/man/man1/zpk.1.gz \
    usr/share/man/man1/velorin-model.1.gz usr/share/metainfo/io.velorin.Velorin.metainfo.xml \
    usr/share/applications/velorin.desktop usr/share/doc/velorin/copyright; do
    grep -qx "$path" "$work/listing" || fail "the package has no $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2 libgtk-3; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
root=$work/root
dpkg-deb -x "$deb" "$root"
for binary in "$root"/usr/lib/velorin/velorin "$root"/usr/lib/velorin/GLPort.dll \
    "$root"/usr/lib/velorin/libcorvane_win32.so; do
    readelf -S "$binary" | grep -q '\.symtab' && fail "$binary is not stripped"
done
renders_a_frame "$root/usr/games/velorin-capture"
if command -v lintian >/dev/null; then
    if ! TMPDIR=$work lintian --fail-on error "$deb" >"$log" 2>&1; then
        cat "$log" >&2
        fail "lintian reports errors"
    fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb"): layout, frames and contents as expected"
