#!/usr/bin/env bash
# Checks an installed Vardimo (from the Debian package) as a user would meet it, from a
# folder outside the source tree: the filter's version and output, and the window on an X
# server: it opens, its help command opens the installed user guide, and "exit" ends it.
# Needs xvfb-run and xdotool. The desktop's document opener (xdg-open) is replaced by a
# script that writes down what it was asked to open.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "installed smoke test: $*" >&2; exit 1; }

version=$(vardimo-cli --version)
[ "$version" = "vardimo-cli $(dpkg-query -W -f='${Version}' vardimo)" ] \
    || fail "vardimo-cli says '$version', the package is $(dpkg-query -W -f='${Version}' vardimo)"

vardimo-cli "$source_dir/examples/all_types.awl" > processed.awl 2> report.txt
cmp -s processed.awl "$source_dir/datablock/testdata/all_types.processed.awl" \
    || fail "the filter's output differs from the processed example"
grep -q "17 values applied" report.txt || fail "unexpected report: $(cat report.txt)"

[ -f /usr/share/doc/vardimo/vardimo.pdf ] || fail "the user guide is not installed"
[ -f /usr/share/applications/vardimo.desktop ] || fail "the desktop entry is not installed"
for page in vardimo vardimo-cli; do
    [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done
[ -f /usr/share/doc/vardimo/copyright ] || fail "no copyright file"
[ "$(vardimo --version)" = "vardimo $(dpkg-query -W -f='${Version}' vardimo)" ] \
    || fail "vardimo --version says '$(vardimo --version)'"

mkdir bin
cat > bin/xdg-open <<'OPENER'
#!/bin/sh
printf '%s\n' "$1" >> "$OPENED"
OPENER
chmod +x bin/xdg-open
export OPENED="$work/opened.txt"
# --- the desktop's answer to "which program opens PDF files" (owner: app/) ---
cat > bin/xdg-mime <<'MIME'
#!/bin/sh
echo smoke-test-viewer.desktop
MIME
chmod +x bin/xdg-mime
mkdir -p data/applications
touch data/applications/smoke-test-viewer.desktop
export XDG_DATA_HOME="$work/data"
# --- end ---

cat > window.sh <<'WINDOW'
#!/usr/bin/env bash
set -euo pipefail
PATH="$PWD/bin:$PATH" vardimo &
pid=$!
window=$(xdotool search --sync --onlyvisible --name "QUENLOW Vardimo" | head -n 1)
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key Return                              # the first item: Help
for _ in $(seq 50); do [ -s "$OPENED" ] && break; sleep 0.1; done
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x                                   # e&xit
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the window did not end on File > exit" >&2
    exit 1
fi
wait "$pid"
WINDOW
chmod +x window.sh
xvfb-run -a ./window.sh || fail "the window run failed"

opened=$(cat "$OPENED" 2>/dev/null || true)
[ "$opened" = "file:///usr/share/doc/vardimo/vardimo.pdf" ] \
    || fail "help opened '$opened' instead of the installed guide"
echo "installed smoke test: passed (filter, window, help opens $opened, exit)"
