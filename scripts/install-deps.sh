#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when
# they are missing: one apt-get update, then one install of what is not there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-image-formats-plugins qt6-svg-dev libgl-dev
  zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev libpixman-1-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs
  xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core libx11-dev libxfixes-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-x timgm6mb-soundfont
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base-apps
  libseccomp-dev pulseaudio libxcb1-dev libxcb-shm0-dev xscreensaver procps gsettings-desktop-schemas libglib2.0-bin dpkg-dev lintian
  libxcb-screensaver0-dev libxcb-sync-dev libwayland-dev wayland-protocols plasma-wayland-protocols
  qt6-wayland sway grim wtype swaybg dbus dbus-x11 desktop-file-utils mate-screensaver ffmpeg
  desktop-base shared-mime-info xdg-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
