# Sourced by scripts/check-packages and scripts/check-source-package: minimal Debian systems
# (debootstrap's minbase) of the suite and mirror that this machine uses, made once and kept as
# a tarball in the cache folder, with the packages fetched for them, and unpacked fresh for
# each use.
#   minimal_system_tar CACHE LOG           prints the tarball's path, made first if need be
#                                          (debootstrap's output to LOG)
#   open_system TAR FOLDER ARCHIVES LOG    unpacks the tarball to FOLDER with /proc, a /dev/shm
#                                          of its own and ARCHIVES as apt's package cache
#                                          mounted, and this machine's apt sources and keys;
#                                          apt-get update (output to LOG)
#   close_systems                          unmounts what open_system mounted
#   in_system FOLDER COMMAND...            runs a command as root in FOLDER's system

minimal_system_tar() {  # cache, log
  local cache=$1 log=$2 sources suite mirror
  sources=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  suite=$(sed -n 's/^Suites: *\([^ ]*\).*/\1/p' <<<"$sources" | head -n 1)
  mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' <<<"$sources" | head -n 1)
  if [[ -z $suite || -z $mirror ]]; then
    read -r mirror suite < <(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) \([^ ]*\) .*/\2 \3/p' \
                              /etc/apt/sources.list | head -n 1)
  fi
  if [[ -z $suite || -z $mirror ]]; then
    echo "minimal_system_tar: no Debian suite and mirror in this machine's apt sources" >&2
    return 1
  fi
  local tar=$cache/$suite-minbase.tar
  mkdir -p "$cache"
  # One maker at a time: the checks that use it may run at once.
  (
    flock 9
    if [[ ! -f $tar ]]; then
      rm -rf "$cache/make" && mkdir -p "$cache/make" "$cache/debs"
      debootstrap --variant=minbase --cache-dir="$cache/debs" "$suite" "$cache/make/root" \
        "$mirror" >"$log" 2>&1 || { echo "debootstrap failed: see $log" >&2; exit 1; }
      tar -C "$cache/make/root" -cf "$tar.part" . && mv "$tar.part" "$tar"
      rm -rf "$cache/make"
    fi
  ) 9>"$cache/minbase.lock" || return 1
  echo "$tar"
}

SYSTEM_MOUNTS=()

open_system() {  # tar, folder, archives, log
  local tar=$1 system=$2 archives=$3 log=$4 mount
  mkdir -p "$system" "$archives/partial"
  tar -C "$system" -xf "$tar"
  for mount in proc dev/shm var/cache/apt/archives; do
    case $mount in
      proc) mount -t proc proc "$system/proc" ;;
      dev/shm) mount -t tmpfs tmpfs "$system/dev/shm" ;;
      *) mount --bind "$archives" "$system/$mount" ;;
    esac
    SYSTEM_MOUNTS+=("$system/$mount")
  done
  # The machine's own sources and keys, so that the system gets what this machine's builds
  # are made against.
  rm -f "$system/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/*.sources "$system/etc/apt/sources.list.d/" 2>/dev/null ||
    cp /etc/apt/sources.list "$system/etc/apt/"
  cp -a /usr/share/keyrings/debian-archive-keyring.gpg "$system/usr/share/keyrings/" 2>/dev/null ||
    true
  in_system "$system" apt-get update -qq >>"$log" 2>&1 ||
    { echo "apt-get update failed: see $log" >&2; return 1; }
}

close_systems() {
  local index
  for ((index = ${#SYSTEM_MOUNTS[@]} - 1; index >= 0; index--)); do
    umount "${SYSTEM_MOUNTS[index]}"
  done
  SYSTEM_MOUNTS=()
}

in_system() {  # folder, command...
  local system=$1
  shift
  chroot "$system" /usr/bin/env DEBIAN_FRONTEND=noninteractive "$@" </dev/null
}
