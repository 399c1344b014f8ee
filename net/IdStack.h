#pragma once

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
