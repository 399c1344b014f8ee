#pragma once

#include <cstdint>

#include "core/AnsiString.h"

// A colour: an RGB value 0x00BBGGRR, or one of the system's colours (high bit set).
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr int DEFAULT_CHARSET = 1;

// A font as the form description gives it. A negative height is the height of the characters
// in pixels, a positive one the height of the whole character cell.
struct TFont {
  AnsiString Name = "Tahoma";
  int Height = -11;
  int Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;

  bool operator==(const TFont&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TRect&) const = default;
};

// a * b / c rounded to the nearest integer, halves away from zero: how sizes are scaled.
int MulDiv(int a, int b, int c);
