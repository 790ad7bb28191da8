#!/usr/bin/env bash
# A Debian root for CI, made and entered without touching the host's mounts.
#
#   .ci/debian-root.sh make DIR SUITE   debootstrap SUITE (minbase) into DIR from
#                                       the mirror this machine's apt uses
#   .ci/debian-root.sh run DIR CMD...   run CMD as root inside DIR
#
# "run" mounts /proc and binds /dev (with /dev/shm and /dev/pts) and /sys
# inside a private mount namespace, so the mounts vanish with the command
# whatever way it ends.
set -euo pipefail

# The first URIs: of the host's deb822 sources, else the first deb line of
# sources.list: the same mirror the host installs its own packages from.
hostMirror() {
  local uri=""
  if [ -r /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:/) { print $i; exit } }' \
      /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "no apt mirror found in /etc/apt/sources*" >&2; exit 1; }
  echo "$uri"
}

case "${1:-}" in
  make)
    dir=$2 suite=$3
    mirror=$(hostMirror)
    echo "debootstrap $suite from $mirror into $dir"
    debootstrap --variant=minbase "$suite" "$dir" "$mirror"
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    # A root that has this file was made to the end.
    touch "$dir/etc/debootstrap-complete"
    ;;
  run)
    dir=$(realpath "$2")
    shift 2
    # A command for the inner shell, each argument quoted.
    cmd=$(printf '%q ' "$@")
    # Inside a chroot "/" is no mount point, and unshare cannot make it
    # private: there the namespace's mounts stay as they are, which is safe
    # where the chroot itself runs in a private namespace (as this script's).
    propagation=private
    unshare -m --propagation private true 2> /dev/null || propagation=unchanged
    unshare -m --propagation "$propagation" bash -c "
      set -e
      mount -t proc proc '$dir/proc'
      mount --rbind /dev '$dir/dev'
      mount --rbind /sys '$dir/sys'
      exec chroot '$dir' /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin $cmd"
    ;;
  *)
    sed -n '2,9p' "$0" >&2
    exit 2
    ;;
esac
