#pragma once

namespace net::posix {

// The socket error code (SocketError) that means the same as a POSIX errno value; an errno
// with no counterpart is passed on negated, so that no Windows code is read into it.
int SocketErrorFromErrno(int error) noexcept;

// The same for a getaddrinfo result (an EAI_ value); EAI_SYSTEM passes on the errno saved with it.
int SocketErrorFromEai(int result, int savedErrno) noexcept;

}  // namespace net::posix
