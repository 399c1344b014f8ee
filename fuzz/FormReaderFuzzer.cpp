#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "core/Exception.h"
#include "core/FormReader.h"
#include "fuzz/Require.h"
#include "tests/core/ProbeSheet.h"

namespace {

// A bound field points at the owned component of its name.
void RequireBound(const TSheet& sheet, const TComponent* field, std::string_view name) {
  if (field == nullptr)
    return;
  Require(field->Name() == name, "a field holds the component of its name");
  Require(field->Owner() == &sheet, "a field's component is owned by the root");
}

void RequireLoaded(const TSheet& sheet) {
  Require(!sheet.Loading(), "the root has stopped loading");
  std::set<std::string_view> names{sheet.Name()};
  for (const auto& component : sheet.Components()) {
    Require(!component->Loading(), "every component has stopped loading");
    Require(component->Owner() == &sheet, "the root owns every component");
    Require(names.insert(component->Name()).second, "no two components share a name");
  }
  RequireBound(sheet, sheet.Probe1, "Probe1");
  RequireBound(sheet, sheet.Probe2, "Probe2");
  RequireBound(sheet, sheet.Other1, "Other1");
}

void RequireEventsCallTheSheet(TSheet& sheet) {
  int handlers = 0;
  for (const auto& component : sheet.Components()) {
    if (auto* probe = dynamic_cast<TProbe*>(component.get()); probe && probe->onFire) {
      probe->onFire(probe);
      ++handlers;
    }
  }
  Require(sheet.fired == handlers, "every bound event calls the sheet's method");
}

}  // namespace

// Any description either reads completely or raises EReadError, naming where it failed; what it
// created until then is owned by the root and freed with it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view description(reinterpret_cast<const char*>(data), size);
  TSheet sheet(nullptr);
  try {
    ReadForm(sheet, description);
  } catch (const EReadError& error) {
    Require(error.Message().starts_with("Form description"), "a read error names the line");
    return 0;
  }
  RequireLoaded(sheet);
  RequireEventsCallTheSheet(sheet);
  return 0;
}
