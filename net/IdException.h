#pragma once

#include "core/Exception.h"

DECLARE_EXCEPTION(EIdException, Exception);

// A socket call failed; the message is SocketErrorMessage of the code.
class EIdSocketError : public EIdException {
 public:
  explicit EIdSocketError(int code);
  std::string_view ClassName() const noexcept override { return "EIdSocketError"; }
  int LastError() const noexcept { return code_; }

 private:
  int code_;
};

DECLARE_EXCEPTION(EIdNotASocket, EIdSocketError);

class EIdPackageSizeTooBig : public EIdException {
 public:
  EIdPackageSizeTooBig() : EIdException("Package Size Too Big.") {}
  std::string_view ClassName() const noexcept override { return "EIdPackageSizeTooBig"; }
};

class EIdNotAllBytesSent : public EIdException {
 public:
  EIdNotAllBytesSent() : EIdException("Not all bytes sent.") {}
  std::string_view ClassName() const noexcept override { return "EIdNotAllBytesSent"; }
};

// Raises the error that a socket call's code stands for; does nothing for code 0.
void RaiseOnSocketError(int code);
