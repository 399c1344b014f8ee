#pragma once

#include "core/Component.h"
#include "net/IdStack.h"

// Base of the network components: each holds one use of the sockets library for its life.
class TIdComponent : public TComponent {
 public:
  DECLARE_CLASS_NAME(TIdComponent)
  using TComponent::TComponent;

 private:
  TIdStackUse stack_;
};
