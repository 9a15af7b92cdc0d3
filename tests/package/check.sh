#!/usr/bin/env bash
# tests/package/check.sh CHECK PACKAGE.deb: one check of the built Debian package, run by CTest
# (label package) after scripts/package.sh has built it.
#   lintian   lintian finds no error and no warning that is not overridden with its reason
#   desktop   the desktop entry validates
#   metainfo  the AppStream metainfo validates without the network
#   files     the package holds the programs, the commands, the shared files and the template
#   depends   the dependencies hold the run-time libraries and fonts, no compiler, no -dev
#   start     korvex, unpacked, makes ~/Korvex from the template and starts Korvex there
set -euo pipefail
check=$1
deb=$2
[ -f "$deb" ] || { echo "No package at $deb: scripts/package.sh builds it"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
unpack() {
    dpkg-deb -x "$deb" "$work/root"
}

case "$check" in
lintian)
    lintian --allow-root --fail-on error,warning --display-level '>=warning' \
        --show-overrides "$deb"
    ;;
desktop)
    unpack
    desktop-file-validate "$work"/root/usr/share/applications/*.desktop
    ;;
metainfo)
    unpack
    appstreamcli validate --no-net --explain "$work"/root/usr/share/metainfo/*.metainfo.xml
    ;;
files)
    dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' >"$work/list"
    need=(./usr/lib/korvex/Korvex ./usr/lib/korvex/KorvexFileup ./usr/lib/korvex/korvex-calendar
          ./usr/lib/korvex/korvex
          "./usr/bin/korvex -> ../lib/korvex/korvex"
          "./usr/bin/korvex-calendar -> ../lib/korvex/korvex-calendar"
          "./usr/bin/korvex-fileup -> ../lib/korvex/KorvexFileup"
          ./usr/share/korvex/Help/Korvex.hlp ./usr/share/korvex/Help/Korvex.pdf
          ./usr/share/korvex/Template/Databases/Schedule.DAT
          ./usr/share/korvex/Template/Databases/ScheduleTemp.DAT
          ./usr/share/korvex/Template/Databases/Glist.DAT
          ./usr/share/korvex/Template/Databases/Korvex.ini
          ./usr/share/korvex/Template/Databases/Logo.bmp
          ./usr/share/applications/com.dravelle.korvex.desktop
          ./usr/share/metainfo/com.dravelle.korvex.metainfo.xml
          ./usr/share/icons/hicolor/scalable/apps/korvex.svg
          ./usr/share/icons/hicolor/48x48/apps/korvex.png
          ./usr/share/man/man1/korvex.1.gz ./usr/share/man/man1/korvex-calendar.1.gz
          ./usr/share/man/man1/korvex-fileup.1.gz
          ./usr/share/doc/korvex/copyright ./usr/share/doc/korvex/changelog.gz)
    for entry in "${need[@]}"; do
        grep -qxF -- "$entry" "$work/list" || fail "the package lacks $entry"
    done
    # Every sample list, and the reports' fonts as links to Debian's font packages.
    src=$(cd "$(dirname "$0")/../.." && pwd)
    for kind in Standardlists "Source lists"; do
        for list in "$src/data/lists/$kind"/*.tsv; do
            name=$(basename "$list" .tsv)
            grep -qxF "./usr/share/korvex/Template/Lists/$kind/$name.DAT" "$work/list" ||
                fail "the template lacks the list $kind/$name"
        done
    done
    fonts=$(grep -c '^./usr/share/korvex/Fonts/.* -> ' "$work/list" || true)
    [ "$fonts" -eq 4 ] || fail "the package links $fonts fonts, not 4"
    unpack
    for link in "$work"/root/usr/share/korvex/Fonts/*; do
        target=$(readlink "$link")
        [ -f "$(realpath -m "/usr/share/korvex/Fonts/$target")" ] ||
            fail "the font link $(basename "$link") points to nothing: $target"
    done
    # Each folder gets its own calendar identity, so the template has none.
    ! grep -qi 'Template/Databases/Calendar.id' "$work/list" || fail "the template holds Calendar.id"
    echo "The package holds $(wc -l <"$work/list") entries, every one that is needed"
    ;;
depends)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    bad=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' |
          grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|build-essential|cmake|ninja-build|make)(-[0-9.]+)?$' || true)
    [ -z "$bad" ] || fail "build-time packages among the dependencies: $bad"
    for p in libqt6widgets6 libqt6core6 libsqlite3-0 libical3 fonts-liberation fonts-texgyre \
        qt6-qpa-plugins; do
        tr ',' '\n' <<<"$depends" | grep -qE "^ *$p( |$)" || fail "the dependencies lack $p"
    done
    ;;
start)
    unpack
    root=$work/root
    home=$work/home
    mkdir -p "$home"
    template=$root/usr/share/korvex/Template
    # A new user on a desktop without a screen; the pid of a start in the background is the
    # pid of Korvex, which korvex becomes.
    run=(env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen)
    [ "$("${run[@]}" "$root/usr/bin/korvex" --version)" = "korvex $(dpkg-deb -f "$deb" Version)" ] ||
        fail "korvex --version does not tell the package's version"
    # Waits (up to a minute) until the program of pid has become Korvex and shows its window.
    started() {
        local pid=$1
        for _ in $(seq 600); do
            kill -0 "$pid" 2>/dev/null || return 1
            case "$(readlink "/proc/$pid/exe" || true)" in */usr/lib/korvex/Korvex) return 0 ;; esac
            sleep 0.1
        done
        return 1
    }
    # Every file of the template, byte for byte, and the folder's own identity.
    same_as_template() {
        local folder=$1
        (cd "$template" && find . -type f) | while read -r file; do
            cmp -s "$template/$file" "$folder/$file" || fail "$file differs from the template"
        done
        [ -s "$folder/Databases/Calendar.id" ] || fail "the folder has no calendar identity"
    }

    # First start: the default folder is made from the template and remembered.
    "${run[@]}" "$root/usr/bin/korvex" >"$work/first.log" 2>&1 &
    pids+=($!)
    started "${pids[0]}" || { cat "$work/first.log"; fail "korvex did not start Korvex"; }
    same_as_template "$home/Korvex"
    grep -qxF "LastFolder=$home/Korvex" "$home/.config/Korvex/korvex.conf" ||
        fail "the folder is not remembered"
    kill "${pids[0]}"
    wait "${pids[0]}" 2>/dev/null || true
    sums() { (cd "$home/Korvex" && find . -type f ! -name '*.IDX' -print0 | sort -z | xargs -0 sha256sum); }
    before=$(sums)

    # A second start goes to the remembered folder and changes nothing there.
    "${run[@]}" "$root/usr/bin/korvex" >"$work/second.log" 2>&1 &
    pids+=($!)
    started "${pids[1]}" || { cat "$work/second.log"; fail "the second start did not start Korvex"; }
    kill "${pids[1]}"
    wait "${pids[1]}" 2>/dev/null || true
    [ "$(sums)" = "$before" ] || fail "the second start changed the folder"

    # The calendar of the new folder.
    "${run[@]}" "$root/usr/bin/korvex-calendar" --folder "$home/Korvex" - >"$work/plan.ics"
    grep -q '^BEGIN:VCALENDAR' "$work/plan.ics" || fail "korvex-calendar printed no calendar"

    # A file given as the folder is refused with a message, and nothing is made.
    touch "$work/plain"
    if "${run[@]}" "$root/usr/bin/korvex" "$work/plain" >"$work/refused.log" 2>&1; then
        fail "korvex started in a file"
    fi
    grep -q 'is not a folder' "$work/refused.log" || fail "no clear message: $(cat "$work/refused.log")"
    grep -qxF "LastFolder=$home/Korvex" "$home/.config/Korvex/korvex.conf" ||
        fail "a refused folder was remembered"
    echo "korvex made $home/Korvex from the template and started Korvex there twice"
    ;;
*)
    echo "usage: check.sh lintian|desktop|metainfo|files|depends|start PACKAGE.deb" >&2
    exit 2
    ;;
esac
