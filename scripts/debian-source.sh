#!/usr/bin/env bash
# Unpacks the source of a Debian package (with Debian's patches applied) into
# DEST/PACKAGE, for libraries the Windows build compiles itself. Uses apt
# lists of its own inside DEST, so the system's apt setup stays untouched.
# Usage: scripts/debian-source.sh PACKAGE DEST
set -euo pipefail
package=$1
dest=$2
[ -d "$dest/$package" ] && exit 0
apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$dest/unpack"
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root -qq)
[ -n "$(ls "$apt_dir/lists" | grep Sources)" ] || apt-get "${apt_opts[@]}" update
(cd "$dest/unpack" && apt-get "${apt_opts[@]}" source "$package" >/dev/null)
src=$(find "$dest/unpack" -mindepth 1 -maxdepth 1 -type d | head -n 1)
mv "$src" "$dest/$package"
rm -rf "$dest/unpack"
