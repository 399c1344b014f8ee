/*
 * Turns nonzero socket codes into exceptions, giving NotASocket a class of its own that handlers
 * can tell apart.
 */
#include "net/IdException.h"

#include "net/SocketErrors.h"

EIdSocketError::EIdSocketError(int code) : EIdException(SocketErrorMessage(code)), code_(code) {}

void RaiseOnSocketError(int code) {
  if (code == 0)
    return;
  if (code == SocketError::NotASocket)
    throw EIdNotASocket(code);
  throw EIdSocketError(code);
}
