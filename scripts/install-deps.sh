#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when
# they are missing: one apt-get update, then one install of what is not there.
# Debian 12 (bookworm) and 13 (trixie) are supported. Packages both name alike
# are in "common"; what one release needs or names differently is one line in
# its own list, so a package is added or dropped per release by one line.
# Packages named as arguments are installed along with these (CI's own tools).
set -euo pipefail

common=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-private-dev qt6-image-formats-plugins qt6-svg-dev libgl-dev
  zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev libpixman-1-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs
  xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core libx11-dev libxfixes-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-x timgm6mb-soundfont
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base-apps
  libseccomp-dev pulseaudio libxcb1-dev libxcb-shm0-dev xscreensaver procps gsettings-desktop-schemas libglib2.0-bin dpkg-dev lintian
  libxcb-screensaver0-dev libxcb-sync-dev libwayland-dev wayland-protocols plasma-wayland-protocols
  qt6-wayland sway grim wtype swaybg dbus dbus-x11 desktop-file-utils mate-screensaver ffmpeg
  desktop-base shared-mime-info xdg-utils
  libc6-dbg
)
# libc6-dbg: LeakSanitizer names libc's internal frames only with it, and
# tests/lsan.supp matches one (__vasprintf_internal, under GStreamer's
# Vulkan device probe, which fails on a machine without a Vulkan driver).

# The formatting check runs one clang-format version on every release
# (scripts/check-format.sh names it): each release's package of that version,
# and on Debian 12 its default one, which the check tolerates.
bookworm=(
  clang-format-19
  # The real KWin 5.27 and mutter 43 that the tests of several outputs, the
  # watcher's KDE inhibitors and the exit banner's centring run against.
  kwin-wayland
  mutter
)
trixie=(
  clang-format-19
)

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$codename" in
  bookworm) release=("${bookworm[@]}") ;;
  trixie) release=("${trixie[@]}") ;;
  *)
    echo "install-deps: Debian 12 (bookworm) or 13 (trixie) expected, this is" \
      "\"${codename:-unknown}\"; trying the newest list" >&2
    release=("${trixie[@]}")
    ;;
esac

missing=()
for p in "${common[@]}" "${release[@]}" "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || {
    echo "install-deps: these packages are missing and there is no sudo: ${missing[*]}" >&2
    exit 1
  }
  as_root=(sudo)
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
