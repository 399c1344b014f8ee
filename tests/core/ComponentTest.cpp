#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"

namespace {

class Recorder : public TComponent {
 public:
  Recorder(TComponent* owner, std::string name, std::vector<std::string>& destroyed)
      : TComponent(owner), destroyed_(destroyed) {
    SetName(std::move(name));
  }
  ~Recorder() override { destroyed_.push_back(Name()); }

 private:
  std::vector<std::string>& destroyed_;
};

TEST(Component, OwnerDestroysItsComponentsLastCreatedFirst) {
  std::vector<std::string> destroyed;
  {
    TComponent owner(nullptr);
    for (const char* name : {"First", "Second", "Third"}) {
      owner.InsertComponent(std::make_unique<Recorder>(&owner, name, destroyed));
    }
    EXPECT_EQ(owner.Components().size(), 3u);
    EXPECT_EQ(owner.Components()[1]->Owner(), &owner);
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Third", "Second", "First"}));
}

TEST(Component, LoadedEndsLoading) {
  TComponent component(nullptr);
  EXPECT_FALSE(component.Loading());
  component.BeginLoading();
  EXPECT_TRUE(component.Loading());
  component.Loaded();
  EXPECT_FALSE(component.Loading());
}

}  // namespace
