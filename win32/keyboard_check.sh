#!/bin/sh
# keyboard_check.sh VARDIMO_EXE SOURCE EXPECTED: drives vardimo.exe under wine by the X
# keyboard, as a user works: the source pasted with Ctrl+V, Tab to "process DB", Space, Tab
# to "copy to clipboard", Space. The X clipboard must then hold EXPECTED byte for byte, and
# the box titled "clipboard" must have appeared. F1 must ask the desktop to open vardimo.pdf
# beside the program, and closing the window, once its question over the pasted text is
# answered Yes, must end the program.
# Runs inside cmake/wine-gui-run (a wine prefix and an X server of its own).
set -u
exe=$1
source=$2
expected=$3
export DISPLAY="$VARDIMO_DISPLAY"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "keyboard check: $*"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}
# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
    i=0
    while [ "$i" -lt "$2" ]; do
        sh -c "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# The program in a folder of its own with the guide beside it, and a PDF "viewer" that notes
# which document it was asked to open.
mkdir -p "$work/Vardimo"
cp "$exe" "$work/Vardimo/vardimo.exe"
printf '%%PDF-1.4\n' > "$work/Vardimo/vardimo.pdf"
opened="$WINEPREFIX/drive_c/users/Public/opened-document.txt"
rm -f "$opened"
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CLASSES_ROOT\.pdf]' '@="VardimoCheck.Document"' '' \
    '[HKEY_CLASSES_ROOT\VardimoCheck.Document\shell\open\command]' \
    '@="C:\\windows\\system32\\cmd.exe /c echo %1> C:\\users\\Public\\opened-document.txt"' \
    > "$work/viewer.reg"
wine regedit /S "$work/viewer.reg" || fail "cannot register the PDF viewer"

printf '' | xclip -selection clipboard -i
xclip -selection clipboard -i < "$source" || fail "cannot fill the X clipboard"

started=$(date +%s%N)
wine "$work/Vardimo/vardimo.exe" &
pid=$!
wait_for 'xdotool search --name "^QUENLOW Vardimo$"' 300 || fail "no window"
shown=$(date +%s%N)
echo "window after $(( (shown - started) / 1000000 )) ms"
window=$(xdotool search --name "^QUENLOW Vardimo$" | head -n 1)
sleep 1

# The keys go where the pointer is (no window manager): over the source pane.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 200)) $((Y + 300))
sleep 0.3
xdotool key ctrl+v
sleep 1
xdotool key Tab Tab space
sleep 2
xdotool key Tab Tab Tab space
wait_for 'xdotool search --name "^clipboard$"' 100 || fail "no box titled \"clipboard\""
echo "the box \"clipboard\" appeared"
xclip -selection clipboard -o > "$work/clipboard.awl" || fail "the X clipboard holds no text"
if ! cmp "$work/clipboard.awl" "$expected"; then
    diff "$expected" "$work/clipboard.awl" | head -n 20
    fail "the clipboard does not hold the processed text"
fi
echo "the X clipboard holds $(wc -c < "$expected") bytes, the processed text byte for byte"
box=$(xdotool search --name "^clipboard$" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool key Return
wait_for '! xdotool search --name "^clipboard$"' 50 || fail "the box did not close"

# Help: the desktop is asked to open the guide beside the program.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 200)) $((Y + 300))
xdotool key F1
wait_for "grep -qi 'vardimo.pdf' '$opened'" 100 || fail "help did not ask to open vardimo.pdf"
printf 'help asked the desktop to open %s\n' "$(tr -d '\r' < "$opened")"

# Closing the window ends the program: its close button, in the title bar's right end.
sleep 1
[ -n "${VARDIMO_SHOT:-}" ] && import -window root "$VARDIMO_SHOT"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
# The pasted source is in no file: the window asks first, and Yes (Alt+Y) closes it.
wait_for 'xdotool search --name "^Close$"' 50 || fail "closing over the pasted text did not ask"
question=$(xdotool search --name "^Close$" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 10))
xdotool key alt+y
echo "closing over the pasted text asked first"
i=0
while kill -0 "$pid" 2>/dev/null && [ "$i" -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after its window was closed"
wait "$pid"
echo "closing the window ended the program (exit status $?)"
