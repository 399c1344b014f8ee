#pragma once

#include "core/AnsiString.h"
#include "net/Backend.h"

// The address of a host for an IP version: "localhost" in any case is the loopback address
// without a name lookup, a numeric IPv4 address is taken as it is, any other name is looked up.
net::sys::IPAddress ResolveHost(const AnsiString& host, TIdIPVersion version);
