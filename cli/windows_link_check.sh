#!/bin/sh
# windows_link_check.sh WINE_RUN PREFIX VARDIMO_CLI_EXE SOURCE_DIR: a symbolic link handed to
# vardimo-cli.exe, with -o and with -i, stays a link, and the file it points to takes the
# processed text. Wine cannot make a Windows link itself (CreateSymbolicLinkW is not
# implemented), but shows a link of the Linux side as Windows shows its own: the file it
# leads to opens through it, and replacing it by name replaces the link.
set -u
wine_run=$1
prefix=$2
cli=$3
source_dir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "link check: $*"
    exit 1
}
expected="$source_dir/datablock/testdata/all_types.processed.awl"
mkdir "$work/real"
cd "$work" || exit 1

for option in -o -i; do
    cp "$source_dir/examples/all_types.awl" real/target.awl
    rm -f link.awl
    ln -s real/target.awl link.awl
    if [ "$option" = -o ]; then
        sh "$wine_run" "$prefix" wine "$cli" -o link.awl "$source_dir/examples/all_types.awl" 2>err.txt
    else
        sh "$wine_run" "$prefix" wine "$cli" -i link.awl 2>err.txt
    fi
    status=$?
    [ "$status" = 0 ] || fail "$option link.awl exited with $status: $(cat err.txt)"
    [ -L link.awl ] || fail "$option link.awl replaced the link by a file"
    [ "$(readlink link.awl)" = real/target.awl ] || fail "$option link.awl changed where the link points"
    cmp -s real/target.awl "$expected" || fail "$option link.awl did not replace the file the link points to"
    [ "$(ls -A real)" = target.awl ] || fail "$option link.awl left behind: $(ls -A real)"
    [ "$(ls -A . | tr '\n' ' ')" = "err.txt link.awl real " ] || fail "$option link.awl left behind: $(ls -A .)"
    echo "$option link.awl: the link stays, its target holds the processed text"
done
