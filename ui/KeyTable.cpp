#include "ui/KeyTable.h"

#include <array>
#include <cstddef>

namespace {

struct KeyRow {
  KeyPlace place;
  Key key;
  std::array<KeyAction, 4> actions;  // alone, with Shift, with Ctrl, with Alt
};

using enum KeyAction;
constexpr KeyPlace Button = KeyPlace::Button;
constexpr KeyPlace Box = KeyPlace::Box;

// Enter clicks the focused button, as it does in a dialog box, and does nothing in the box.
// Space presses the button itself; with Alt, it is the window menu's key. The button, wanting
// no arrows, lets them move the focus; the box's line, having no lines above or below, takes Up
// as Left and Down as Right. Alt makes every key the system's, which handles none of these but
// the window menu, the task switcher (Alt+Tab) and the next window (Alt+Escape). Ctrl+Escape
// is the Start menu's, and Escape closes nothing, the form having no cancel button.
// clang-format off
constexpr KeyRow kRows[] = {
    // place  key               alone            with Shift       with Ctrl        with Alt
    {Button, Key::Enter,       {Click,           Click,           Click,           Nothing}},
    {Button, Key::KeypadEnter, {Click,           Click,           Click,           Nothing}},
    {Button, Key::Space,       {Press,           Press,           Press,           WindowMenu}},
    {Button, Key::Tab,         {NextControl,     PreviousControl, NextControl,     System}},
    {Button, Key::Left,        {PreviousControl, PreviousControl, PreviousControl, Nothing}},
    {Button, Key::Right,       {NextControl,     NextControl,     NextControl,     Nothing}},
    {Button, Key::Up,          {PreviousControl, PreviousControl, PreviousControl, Nothing}},
    {Button, Key::Down,        {NextControl,     NextControl,     NextControl,     Nothing}},
    {Button, Key::Escape,      {Nothing,         Nothing,         System,          System}},
    {Box,    Key::Enter,       {Nothing,         Nothing,         Nothing,         Nothing}},
    {Box,    Key::KeypadEnter, {Nothing,         Nothing,         Nothing,         Nothing}},
    {Box,    Key::Space,       {TypeSpace,       TypeSpace,       TypeSpace,       WindowMenu}},
    {Box,    Key::Tab,         {NextControl,     PreviousControl, NextControl,     System}},
    {Box,    Key::Left,        {CaretLeft,       SelectLeft,      WordLeft,        Nothing}},
    {Box,    Key::Right,       {CaretRight,      SelectRight,     WordRight,       Nothing}},
    {Box,    Key::Up,          {CaretLeft,       SelectLeft,      WordLeft,        Nothing}},
    {Box,    Key::Down,        {CaretRight,      SelectRight,     WordRight,       Nothing}},
    {Box,    Key::Escape,      {Nothing,         Nothing,         System,          System}},
};
// clang-format on

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Escape) + 1;

// The rows go by place, then by key, in the order of their enumerations, so that a key's row is
// found by its position.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].place != static_cast<KeyPlace>(i / kKeys) ||
        kRows[i].key != static_cast<Key>(i % kKeys))
      return false;
  }
  return true;
}
static_assert(std::size(kRows) == 2 * kKeys && InOrder(),
              "one row for each place and key, in order");

}  // namespace

KeyAction ActionOf(KeyPlace place, Key key, KeyModifier modifier) {
  const std::size_t row = static_cast<std::size_t>(place) * kKeys + static_cast<std::size_t>(key);
  return kRows[row].actions[static_cast<std::size_t>(modifier)];
}

KeyModifier RowModifier(bool shift, bool ctrl, bool alt) {
  if (alt)
    return KeyModifier::Alt;
  if (shift)
    return KeyModifier::Shift;
  return ctrl ? KeyModifier::Ctrl : KeyModifier::None;
}
