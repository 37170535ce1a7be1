#!/bin/sh
# setup_check.sh SETUP_EXE SOURCE: installs Vardimo silently with its setup program, as a
# user without administrator rights, starts the installed vardimo.exe once with SOURCE (as
# dropping it on the program's icon does) and closes it,
# uninstalls silently, and checks that nothing is left behind: the program folder, the Start
# menu entry, the uninstall entry, "Open with Vardimo" and the settings are gone.
# Runs inside cmake/wine-gui-run (a wine prefix and an X server of its own).
set -u
setup=$1
source=$2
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
verb='HKCU\Software\Classes\SystemFileAssociations\EXT\shell\Vardimo'
application='HKCU\Software\Classes\Applications\vardimo.exe'
# The value of a registry entry as `reg query` prints it ("(Default)" for the key's own).
value() {
    wine reg query "$1" ${2:+/v "$2"} ${3:+$3} 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}

wine "$setup" /S || fail "the setup program failed"
wineserver -w
for file in vardimo.exe vardimo-cli.exe vardimo.pdf README.txt conveyor.awl all_types.awl uninstall.exe; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/Vardimo.lnk" ] || fail "no Start menu entry"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
size=$(value "$key" EstimatedSize)
[ $((size)) -gt 1000 ] || fail "the uninstall entry gives no size in KB: '$size'"
[ "$(value "$key" Publisher)" = QUENLOW ] || fail "the uninstall entry names no publisher"
case $(value "$key" DisplayIcon) in *vardimo.exe*) ;; *) fail "the uninstall entry has no icon" ;; esac
for ext in .awl .db; do
    here=$(echo "$verb" | sed "s/EXT/$ext/")
    [ "$(value "$here" "" /ve)" = "Open with Vardimo" ] || fail "no \"Open with Vardimo\" for $ext"
    case $(value "$here\command" "" /ve) in
    *'\Programs\Vardimo\vardimo.exe" "%1"') ;;
    *) fail "\"Open with Vardimo\" for $ext does not start the installed vardimo.exe: $(value "$here\command" "" /ve)" ;;
    esac
done
echo "installed into $installed, with a Start menu entry, an uninstall entry of $((size)) KB and \"Open with Vardimo\" for .awl and .db"

# The examples of README.txt run as written, in cmd.exe, in the folder the README names:
# each indented line that calls vardimo-cli, with the exports in C:\export.
export_folder="$WINEPREFIX/drive_c/export"
rm -rf "$export_folder" && mkdir -p "$export_folder"
cp "$installed/conveyor.awl" "$installed/all_types.awl" "$export_folder/"
readme=$(tr -d '\r' < "$installed/README.txt")
go_there=$(printf '%s\n' "$readme" | sed -n 's/^    \(cd \/d .*\)$/\1/p' | head -n 1)
examples=$(printf '%s\n' "$readme" | sed -n 's/^    \(vardimo-cli .*\)$/\1/p')
[ -n "$go_there" ] && [ -n "$examples" ] || fail "README.txt shows no example of vardimo-cli"
# Each in a batch file of its own, the README's lines as they stand, so that cmd.exe reads
# them as a user types them (wine would quote a command line handed over from here).
batch="$WINEPREFIX/drive_c/example.bat"
printf '%s\n' "$examples" | while IFS= read -r example; do
    printf '@echo off\r\n%s\r\nif errorlevel 1 exit /b 9\r\n%s > nul\r\n' "$go_there" "$example" > "$batch"
    wine cmd /c 'C:\example.bat' 2>"$WINEPREFIX/example.err" ||
        fail "README.txt's example failed in cmd: $example: $(tr -d '\r' < "$WINEPREFIX/example.err")"
    printf '%s\n' "README.txt's example runs in cmd: $example"
done || exit 1
rm -f "$batch" "$WINEPREFIX/example.err"
cmp -s "$installed/all_types.awl" "$export_folder/all_types.awl" &&
    fail "README.txt's -i C:\\export\\*.awl left all_types.awl as it was"
[ -f "$installed/conveyor.processed.awl" ] || fail "README.txt's -o example wrote no conveyor.processed.awl"
# What the examples wrote is the user's, which the uninstaller leaves alone.
rm -rf "$export_folder" "$installed/conveyor.processed.awl" "$installed/all_types.processed.awl"

# The installed program starts with the file, as "Open with Vardimo" starts it (the program
# its command names, "%1" the file), shows it in its window, and ends when it is closed.
name=$(basename "$source")
command=$(value "$(echo "$verb" | sed "s/EXT/.awl/")\command" "" /ve)
program=$(printf '%s\n' "$command" | sed -n 's/^"\([^"]*\)" "%1"$/\1/p')
[ -n "$program" ] || fail "\"Open with Vardimo\" has no command of the form \"PROGRAM\" \"%1\": $command"
wine "$program" "$source" &
pid=$!
i=0
until xdotool search --name "^QUENLOW Vardimo - $name " >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -gt 300 ] && fail "the installed vardimo.exe shows no window with $name"
    sleep 0.1
done
window=$(xdotool search --name "^QUENLOW Vardimo - $name " | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
wait "$pid" || fail "the installed vardimo.exe failed"
echo "the installed vardimo.exe started with $name and closed"
# Opening the file put it in the recent files, in the settings file.
grep -qa "recentFiles" "$settings/vardimo.ini" 2>/dev/null ||
    iconv -f UTF-16LE -t UTF-8 "$settings/vardimo.ini" 2>/dev/null | grep -q "recentFiles" ||
    fail "no settings in $settings"
printf '%s\n' 'the settings are in %APPDATA%\Vardimo\vardimo.ini'

wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ -e "$installed" ] && fail "left behind: $(ls -A "$installed")"
[ -e "$menu" ] && fail "left behind: the Start menu folder"
[ -e "$settings" ] && fail "left behind: the settings"
wine reg query "$key" >/dev/null 2>&1 && fail "left behind: the uninstall entry"
for ext in .awl .db; do
    wine reg query "$(echo "$verb" | sed "s/EXT/$ext/")" >/dev/null 2>&1 &&
        fail "left behind: \"Open with Vardimo\" for $ext"
done
wine reg query "$application" >/dev/null 2>&1 && fail "left behind: $application"
echo "uninstalled, nothing left behind"
