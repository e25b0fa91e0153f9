#!/usr/bin/env bash
# check_package.sh BUILD_DIR SCRATCH_DIR
# Builds the Debian package from BUILD_DIR with cpack, unpacks it into a
# scratch root with dpkg -x and checks what it holds: karnova runs from there,
# finds its window library in the private folder, the desktop entry, the
# AppStream metadata, the icon, the man page, the copyright file and the
# changelog are where Debian looks, the package has no maintainer scripts,
# and the dependencies pull in Qt and the fonts. Where lintian, appstreamcli
# and desktop-file-validate are installed, any error or warning of theirs
# fails the check too.
set -euo pipefail
build=$1
scratch=$2
source=@PROJECT_SOURCE_DIR@
version=@PROJECT_VERSION@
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
[ "$("$karnova" --version)" = "karnova $version" ] || fail "karnova --version from the package"
[ "$("$karnova" simplify 'A*!B+A*B')" = A ] || fail "karnova simplify from the package"
library=$("$karnova" --check-window-library) || fail "the packaged karnova cannot load its window library"
library=$(realpath "$library")
case "$library" in
"$root"/usr/lib/*/karnova/libkarnova-window.so) ;;
*) fail "window library loaded from $library, not from the package's private folder" ;;
esac
! ldd "$karnova" | grep -qi qt || fail "bin/karnova links Qt"
! ldd "$library" | grep -q 'not found' || fail "the window library lacks a library: $(ldd "$library")"

# the desktop entry and the AppStream metadata name each other
id=org.karnova.Karnova
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -qx 'Exec=karnova' "$desktop" || fail "desktop entry"
grep -qx 'Icon=karnova' "$desktop" || fail "desktop entry's icon"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo's id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo's launchable"
grep -q '<binary>karnova</binary>' "$metainfo" || fail "metainfo's binary"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks the release $version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo's licence"
[ "$(grep -c '<caption>' "$metainfo")" -eq "$(grep -c '<screenshot[ >]' "$metainfo")" ] ||
    fail "a screenshot without its caption"
# each screenshot's image is one kept in packaging/screenshots/
images=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "metainfo has no screenshot"
for image in $images; do
    png=$source/packaging/screenshots/$image
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "screenshot $image is not in packaging/screenshots/"
done
for size in 32 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/karnova.png
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
done
page=$(gzip -dc "$root/usr/share/man/man1/karnova.1.gz")
grep -q '^\.TH KARNOVA 1 ' <<<"$page" || fail "man page header"
# every subcommand has its section, every option of every help text and
# every file format is in the page, and so are the exit statuses
plain=$(sed 's/\\-/-/g; s/\\f[BIR]//g' <<<"$page")
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES '"EXIT STATUS"'; do
    grep -qx "\.SH $section" <<<"$plain" || fail "man page lacks the section $section"
done
subcommands=$("$karnova" --help | sed -n 's/^\(Usage:\)\{0,1\} *karnova \([a-z][a-z-]*\) .*/\2/p')
[ "$(wc -w <<<"$subcommands")" -ge 3 ] || fail "karnova --help names too few subcommands: $subcommands"
section() { awk -v head=".SH $1" '$0 == head { on = 1; next } /^\.SH / { on = 0 } on' <<<"$plain"; }
for command in "" $subcommands; do
    title=OPTIONS
    [ -z "$command" ] || title="\"KARNOVA $(tr a-z A-Z <<<"$command")\""
    text=$(section "$title")
    [ -n "$text" ] || fail "man page lacks the section $title"
    # shellcheck disable=SC2086
    for option in $("$karnova" $command --help | sed -n '/^ *-/p' | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "^\.B .*$option" <<<"$text" || fail "man page's section $title lacks $option"
    done
done
for format in csv pla blif verilog; do
    grep -qx "\.B $format" <<<"$plain" || fail "man page lacks the format $format"
done
grep -q 'Exit status: 0 when converted' <<<"$plain" || fail "man page lacks convert's exit status"

# the licence, machine-readable: the MIT text of LICENSE, word for word
doc=$root/usr/share/doc/karnova
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
# (the stand-alone paragraph "License: Expat", its lines indented, "." for
# an empty line)
expat=$(awk -v RS= '/^License: Expat\n/' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//')
[ "$expat" = "$(sed -n '/^Permission/,$p' "$source/LICENSE")" ] || fail "copyright's licence text differs from LICENSE"

# the changelog of a native package, its first entry this version
[ "$(head -c 2 "$doc/changelog.gz" | od -An -tx1 | tr -d ' \n')" = 1f8b ] || fail "changelog.gz is not gzip"
newest=$(gzip -dc "$doc/changelog.gz" | head -1)
[[ $newest == "karnova ($version) "* ]] || fail "changelog's first entry is not $version: $newest"

# no maintainer scripts: nothing to run when installing or removing
control=$scratch/control
dpkg-deb -e "$deb" "$control"
for script in preinst postinst prerm postrm triggers; do
    [ ! -e "$control/$script" ] || fail "the package has a $script: $(cat "$control/$script")"
done

# the linters, where they are installed (scripts/setup.sh --tests installs them)
if command -v lintian >/dev/null; then
    report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
    ! grep -q '^[EW]: ' <<<"$report" || fail "lintian: $report"
fi
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
    ! grep -q '^[EW]: ' <<<"$report" || fail "appstreamcli: $report"
fi
if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
fi
echo "check_package: $(basename "$deb") ok; Depends: $depends"
