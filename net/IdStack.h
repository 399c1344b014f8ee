#pragma once

#include "core/AnsiString.h"
#include "net/SocketApi.h"

// One use of the sockets library, held by every network component: the first use starts the
// library and the last one to end stops it. Uses are made and ended on the user-interface thread.
class TIdStackUse {
 public:
  TIdStackUse();
  ~TIdStackUse();
  TIdStackUse(const TIdStackUse&) = delete;
  TIdStackUse& operator=(const TIdStackUse&) = delete;

  static int Count() noexcept;
};

// The address of a host for an IP version: "localhost" in any case is the loopback address
// without a name lookup, a numeric IPv4 address is taken as it is, any other name is looked up.
net::sys::IPAddress ResolveHost(const AnsiString& host, TIdIPVersion version);
