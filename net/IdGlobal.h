/*
 * Defines the IP version and port types shared by the network code.
 */
#pragma once

#include <cstdint>

enum TIdIPVersion { Id_IPv4, Id_IPv6 };

using TIdPort = std::uint16_t;
