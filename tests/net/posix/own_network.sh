#!/bin/sh
# Runs a command in a network namespace of its own, whose loopback interface is down; as a plain
# user also in a user namespace of its own, in which it may make the network's. Where neither
# can be made the test is skipped (exit 77), with the kernel's reason: a process in a chroot,
# as in a distributor's build, is refused a user namespace, and a container may refuse both.
set -u
options=--net
[ "$(id -u)" -eq 0 ] || options="--net --map-root-user"
if ! refused=$(unshare $options true 2>&1); then
  echo "SKIP: no network namespace of its own can be made here: $refused"
  exit 77
fi
exec unshare $options "$@"
