#!/bin/sh
# large_sources.sh BUILD WINDOWS_BUILD: large sources in both windows, for `make bench`.
# Writes export-shaped sources of 5 MB and 40 MB (vardimo-gen --export, every member
# assigned), pastes each into the Qt window, processes it and copies the result
# (vardimo-window-bench --large,
# a process for each, on Qt's offscreen platform), and does the same in vardimo.exe under wine
# on an X server of its own when the Windows build has its window benchmark. Ends with a table
# of the times, the longest time the window stopped reading its messages, and the peak
# memory against its limit of 8 times the source plus 64 MiB. A missed target is marked
# "missed"; it never fails the run.
set -u
build=$1
windows=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gen="$build/bench/vardimo-gen/vardimo-gen"
# 42 000 members make 5.2 MB (4.9 MiB), 340 000 make 42.7 MB (40.8 MiB).
"$gen" --export 42000 > "$work/export-5MB.awl" || exit 1
"$gen" --export 340000 > "$work/export-40MB.awl" || exit 1

figures="$work/figures.txt"
for size in 5MB 40MB; do
    line=$(QT_QPA_PLATFORM=offscreen "$build/bench/window/vardimo-window-bench" \
        --large="$work/export-$size.awl" 2>/dev/null | grep '^figures ')
    [ -n "$line" ] && echo "Qt $size ${line#figures }" >> "$figures"
done
exe="$windows/win32/vardimo_window_bench.exe"
if [ -f "$exe" ] && command -v wine >/dev/null 2>&1; then
    for size in 5MB 40MB; do
        cp "$work/export-$size.awl" "$windows/bench-export-$size.awl"
        # wine sees the file system as drive Z:.
        file=$(echo "Z:$(cd "$windows" && pwd)/bench-export-$size.awl" | tr / '\\')
        line=$(sh "$root/cmake/wine-gui-run" "$windows/wineprefix-bench" 96 wine "$exe" "$file" \
            2>/dev/null | tr -d '\r' | grep '^figures ')
        rm -f "$windows/bench-export-$size.awl"
        [ -n "$line" ] && echo "wine $size ${line#figures }" >> "$figures"
    done
else
    echo "vardimo.exe under wine: not run (make windows-build first)" >&2
fi

echo
echo "Large sources in the windows: paste through the clipboard, then \"process DB\""
echo "  (export-shaped, every member assigned; wall time; stop: the longest time the window"
echo "  read no messages; peak: the process's peak memory, its limit 8x the source + 64 MiB)"
[ -f "$figures" ] || { echo "  no figures"; exit 0; }
awk '{
    mib = $3 / 1048576; limit = 8 * mib + 64
    printf "  %-16s %7.1f MiB   paste %6.2f s (stop %5.2f s)   process %6.2f s (stop %5.2f s)   peak %7.1f MiB / %6.1f MiB %s\n",
        ($1 == "Qt" ? "Qt window" : "vardimo.exe/wine"), mib, $4, $5, $6, $7, $8, limit,
        ($8 <= limit ? "met" : "missed")
    if (NF >= 10) printf "  %-16s %7s       copy  %6.2f s (stop %5.2f s)\n", "", "", $9, $10
    stops = ($5 <= 0.2 && $7 <= 0.2 && (NF < 10 || $10 <= 0.2)) ? "met" : "missed"
    fast = ($2 == "5MB") ? (($4 <= 1 && $6 <= 1) ? "met" : "missed") : "-"
    printf "  %-16s %7s       within 1 s (5 MB): %s   no stop over 0.2 s: %s\n", "", "", fast, stops
}' "$figures"
