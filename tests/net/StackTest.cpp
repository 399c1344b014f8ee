/*
 * Checks that the use count rises and falls with each client's lifetime, measured from its
 * starting value because other uses may already exist.
 */
#include <gtest/gtest.h>

#include "net/IdStack.h"
#include "net/IdUDPClient.h"

namespace {

TEST(Stack, EveryNetworkComponentHoldsOneUse) {
  const int before = TIdStackUse::Count();
  {
    TIdUDPClient first(nullptr);
    EXPECT_EQ(TIdStackUse::Count(), before + 1);
    {
      TIdUDPClient second(nullptr);
      EXPECT_EQ(TIdStackUse::Count(), before + 2);
    }
    EXPECT_EQ(TIdStackUse::Count(), before + 1);
  }
  EXPECT_EQ(TIdStackUse::Count(), before);
}

}  // namespace
