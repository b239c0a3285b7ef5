#!/usr/bin/env bash
# Installs everything the project needs on Debian 12, as root (or through sudo).
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build (ccache: a rebuild of an unchanged file in any checkout is a cache hit)
  cmake ninja-build g++ pkg-config ccache
  # back end
  nlohmann-json3-dev libyaml-cpp-dev libbrotli-dev libcurl4-openssl-dev libsecret-1-dev libidn2-dev libicu-dev
  # desktop shell
  libgtk-3-dev libwebkit2gtk-4.1-dev libkeybinder-3.0-dev libayatana-appindicator3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev python3 python3-yaml dbus dbus-x11 gnome-keyring
  xvfb xauth xdotool x11-utils imagemagick chromium appstream libxtst-dev libxdamage-dev
  webkit2gtk-driver desktop-file-utils python3-dbus e2fsprogs openssl
  # fuzzing (clang with libFuzzer) and the Debian package
  clang libclang-rt-14-dev dpkg-dev file
  python3-gi iproute2
  # the accessibility tests: the accessibility bus (launcher and registry) and
  # pyatspi, which reads the tree as screen readers do
  at-spi2-core python3-pyatspi
  # the screen-reader tests: Debian's screen reader speaking through
  # speech-dispatcher (its output captured to a log), and the Japanese locale
  # source the tests build a private locale from
  orca speech-dispatcher speech-dispatcher-espeak-ng locales
  # the input-method tests: IBus, its GTK 3 module and the Mozc engine (its
  # server refuses root: the tests run it as an account of their own)
  ibus ibus-gtk3 ibus-mozc
  # the desktop-session tests: GNOME Shell run headless on Wayland (with
  # XWayland), its screenshots read with ImageMagick
  gnome-shell
  # the file-sync engine the live-files tests sync two data folders with
  syncthing
  # the Windows build of the back end: the cross compiler, Wine to run its
  # tests, and dpkg-dev to unpack the Debian sources it compiles (yaml-cpp;
  # GoogleTest's sources come with googletest)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 googletest
  # native GTK text (tooltips, tray menu) needs a CJK system font
  fonts-noto-cjk
)
# Debian's own Node.js only when none is installed; a newer one may already be there.
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The document's dependencies, exactly as locked.
if [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.tessarindo-lock
  if ! cmp -s ui/package-lock.json "$stamp" 2>/dev/null; then
    (cd ui && npm ci --no-audit --no-fund)
    cp ui/package-lock.json "$stamp"
  fi
fi
