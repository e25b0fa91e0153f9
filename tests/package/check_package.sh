#!/usr/bin/env bash
# check_package.sh BUILD_DIR SCRATCH_DIR
# Builds the Debian package from BUILD_DIR with cpack, unpacks it into a
# scratch root with dpkg -x and checks what it holds: karnova runs from there,
# finds its window library in the private folder, the desktop entry, the
# icon and the man page are where Debian looks, and the dependencies pull in
# Qt and the fonts.
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() { echo "check_package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/cpack/karnova_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one karnova_*.deb, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation fonts-wqy-microhei; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
karnova=$root/usr/bin/karnova
[ "$("$karnova" --version)" = "karnova @PROJECT_VERSION@" ] || fail "karnova --version from the package"
[ "$("$karnova" simplify 'A*!B+A*B')" = A ] || fail "karnova simplify from the package"
library=$("$karnova" --check-window-library) || fail "the packaged karnova cannot load its window library"
library=$(realpath "$library")
case "$library" in
"$root"/usr/lib/*/libkarnova-window.so | "$root"/usr/lib/karnova/libkarnova-window.so) ;;
*) fail "window library loaded from $library, not from the package's private folder" ;;
esac
! ldd "$karnova" | grep -qi qt || fail "bin/karnova links Qt"
! ldd "$library" | grep -q 'not found' || fail "the window library lacks a library: $(ldd "$library")"

grep -qx 'Exec=karnova' "$root/usr/share/applications/karnova.desktop" || fail "desktop entry"
grep -qx 'Icon=karnova' "$root/usr/share/applications/karnova.desktop" || fail "desktop entry's icon"
for size in 32 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/karnova.png
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
done
page=$(gzip -dc "$root/usr/share/man/man1/karnova.1.gz")
grep -q '^\.TH KARNOVA 1 ' <<<"$page" || fail "man page header"
grep -q 'nand' <<<"$page" || fail "man page lacks the simplify options"
echo "check_package: $(basename "$deb") ok; Depends: $depends"
