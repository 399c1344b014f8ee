# Sourced by scripts/package and scripts/check-source-package: the release's date and its source,
# the same bytes from a clone of the project and from the tree that the source archive unpacks
# to, which has no history.
#   release_date ROOT                  exports SOURCE_DATE_EPOCH unless it is set: the last
#                                      commit's time, which the archive carries in
#                                      packaging/source-date-epoch (git writes it there)
#   write_source_archive ROOT ARCHIVE  the last commit's files (in a tree without history, those
#                                      that packaging/source-files lists) as udpline-VERSION/
#   write_debian_source ARCHIVE FOLDER the Debian source package made from the archive, its
#                                      upstream tarball, in FOLDER, and the tree unpacked there
# The archive's times are SOURCE_DATE_EPOCH and its owners and modes are fixed, so that neither
# the clock, the umask nor the user shows in it.

project_version() {  # root
  sed -n 's/^project(udpline VERSION \([0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}

release_date() {  # root
  local root=$1 stored
  if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    stored=$(cat "$root/packaging/source-date-epoch")
    if [[ $stored =~ ^[0-9]+$ ]]; then
      SOURCE_DATE_EPOCH=$stored
    elif [[ -e $root/.git ]]; then
      SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    else
      echo "release_date: no history and no date in $root/packaging/source-date-epoch" >&2
      return 1
    fi
  fi
  export SOURCE_DATE_EPOCH
}

write_source_archive() {  # root, archive
  local root=$1 archive=$2 version staging tree
  version=$(project_version "$root")
  staging=$(mktemp -d)
  tree=$staging/udpline-$version
  mkdir "$tree"
  if [[ -e $root/.git ]]; then
    git -C "$root" archive --format=tar HEAD | tar -x -C "$tree"
    (cd "$tree" && { find . -type f -printf '%P\n'; echo packaging/source-files; } |
       LC_ALL=C sort -u >packaging/source-files)
  else
    # A listed file that is missing fails the copy: the tree is not the archive's.
    (cd "$root" && xargs -d '\n' cp --parents --preserve=mode -t "$tree" <packaging/source-files)
  fi
  tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u=rwX,go=rX --hard-dereference -C "$staging" \
    "udpline-$version" | gzip -9n >"$archive"
  rm -rf "$staging"
}

write_debian_source() {  # archive, folder
  local archive=$1 folder=$2 version
  version=$(basename "$archive" .tar.gz)
  version=${version#udpline-}
  mkdir -p "$folder"
  cp "$archive" "$folder/udpline_$version.orig.tar.gz"
  tar -xzf "$archive" -C "$folder"
  local upstream
  upstream=$(cd "$folder/udpline-$version" && dpkg-parsechangelog -S Version)
  if [[ ${upstream%-*} != "$version" ]]; then
    echo "write_debian_source: debian/changelog is at $upstream, the project at $version" >&2
    return 1
  fi
  (cd "$folder" && dpkg-source --build "udpline-$version" >/dev/null)
}
