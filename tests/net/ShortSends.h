#pragma once

// While one lives, each send of a datagram through the system's sockets sends one byte fewer
// than it was given, and reports that: a short send, which no real datagram socket makes, for
// the tests of what the network components make of one.
class ShortSends {
 public:
  ShortSends();
  ~ShortSends();
  ShortSends(const ShortSends&) = delete;
  ShortSends& operator=(const ShortSends&) = delete;
};
