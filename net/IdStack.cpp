/*
 * Starts and stops the sockets library by counting its uses in a plain, unlocked counter.
 */
#include "net/IdStack.h"

#include "net/Backend.h"

namespace {

int uses = 0;

}  // namespace

TIdStackUse::TIdStackUse() {
  if (uses == 0)
    net::sys::StartStack();
  // Counted after starting, so a failed start leaves 0 and the next use tries again.
  ++uses;
}

TIdStackUse::~TIdStackUse() {
  if (--uses == 0)
    net::sys::StopStack();
}

int TIdStackUse::Count() noexcept {
  return uses;
}
