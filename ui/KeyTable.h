#pragma once

// What the keys of a form do on its button and in its box: one table (KeyTable.cpp) that both
// backends follow and that the tests read. It is the Windows program's behaviour, where a
// form's keys follow the system's rules for a dialog box without a default button.

// Where the focus is.
enum class KeyPlace { Button, Box };

enum class Key { Enter, KeypadEnter, Space, Tab, Left, Right, Up, Down, Escape };

// The modifier whose row a key takes: none, or one of the three (see RowModifier).
enum class KeyModifier { None, Shift, Ctrl, Alt };

enum class KeyAction {
  Click,            // the button is clicked at once
  Press,            // the button is pushed down, and clicked when the key is released
  NextControl,      // the focus goes to the next control in tab order, round from the last
  PreviousControl,  // the focus goes to the control before, round from the first
  // The box's own editing: the caret one character left or right of where it is, any
  // selection gone; the selection grown or shrunk by one character at the caret; the caret to
  // the start of the word before it or of the next word; a space typed.
  CaretLeft,
  CaretRight,
  SelectLeft,
  SelectRight,
  WordLeft,
  WordRight,
  TypeSpace,
  // The window's menu: on Windows the program opens its system menu; on Linux the window menu
  // is the desktop's, and the program itself does nothing.
  WindowMenu,
  // The system's: Windows takes the key before any program (the task switcher, the Start menu,
  // the next window), as a desktop may; where it reaches the program, it does nothing.
  System,
  Nothing,
};

KeyAction ActionOf(KeyPlace place, Key key, KeyModifier modifier);

// The row of a key pressed with these modifiers held. With more than one, Alt decides, as
// Windows makes any key with Alt the system's, then Shift, which turns Tab round: Ctrl+Shift+Tab
// goes back as Shift+Tab does. The key itself, with all its modifiers, still goes to the
// control's own editing (Ctrl+Shift+Left selects a word).
KeyModifier RowModifier(bool shift, bool ctrl, bool alt);
