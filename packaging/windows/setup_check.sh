#!/bin/sh
# setup_check.sh SETUP_EXE: installs Vardimo silently with its setup program, as a user
# without administrator rights, starts the installed vardimo.exe once and closes it,
# uninstalls silently, and checks that nothing is left behind: the program folder, the Start
# menu entry, the uninstall entry and the settings are gone.
# Runs inside cmake/wine-gui-run (a wine prefix and an X server of its own).
set -u
setup=$1
export DISPLAY="$VARDIMO_DISPLAY"
fail() {
    echo "setup check: $*"
    exit 1
}
users="$WINEPREFIX/drive_c/users/$(whoami)"
installed="$users/AppData/Local/Programs/Vardimo"
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vardimo"
settings="$users/AppData/Roaming/Vardimo"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vardimo'

wine "$setup" /S || fail "the setup program failed"
wineserver -w
for file in vardimo.exe vardimo-cli.exe vardimo.pdf README.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/Vardimo.lnk" ] || fail "no Start menu entry"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
echo "installed into $installed, with a Start menu entry and an uninstall entry"

# The installed program starts, shows its window, and ends when it is closed.
wine "$installed/vardimo.exe" &
pid=$!
i=0
until xdotool search --name "^QUENLOW Vardimo$" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -gt 300 ] && fail "the installed vardimo.exe shows no window"
    sleep 0.1
done
window=$(xdotool search --name "^QUENLOW Vardimo$" | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
wait "$pid" || fail "the installed vardimo.exe failed"
echo "the installed vardimo.exe started and closed"
# What a user's day leaves: a settings file.
mkdir -p "$settings" && printf '[Vardimo]\r\nlineNumbers=true\r\n' > "$settings/vardimo.ini"

wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ -e "$installed" ] && fail "left behind: $(ls -A "$installed")"
[ -e "$menu" ] && fail "left behind: the Start menu folder"
[ -e "$settings" ] && fail "left behind: the settings"
wine reg query "$key" >/dev/null 2>&1 && fail "left behind: the uninstall entry"
echo "uninstalled, nothing left behind"
