#pragma once

#include <exception>
#include <string_view>

#include "core/AnsiString.h"

// Base of every error the program raises: a class name the user sees and a message.
class Exception : public std::exception {
 public:
  // Not inlined, so that it can record the address of the code that constructs the error.
  [[gnu::noinline]] explicit Exception(AnsiString message);

  const AnsiString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual std::string_view ClassName() const noexcept { return "Exception"; }
  // The code address that raised the error, for the start-up failure report.
  const void* Address() const noexcept { return address_; }

 private:
  AnsiString message_;
  const void* address_;
};

// Declares an exception class with its visible class name; the constructors are the base's.
#define DECLARE_EXCEPTION(Name, Base)                                      \
  class Name : public Base {                                               \
   public:                                                                 \
    using Base::Base;                                                      \
    std::string_view ClassName() const noexcept override { return #Name; } \
  }

// A form description that cannot be read.
DECLARE_EXCEPTION(EReadError, Exception);
