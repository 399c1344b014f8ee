/*
 * Scales integers by a ratio, in 64 bits so that a * b cannot overflow.
 */
#include "ui/Graphics.h"

#include <cstdint>

int MulDiv(int a, int b, int c) {
  if (c == 0)
    return -1;
  std::int64_t numerator = static_cast<std::int64_t>(a) * b;
  std::int64_t denominator = c;
  // With the sign moved to the numerator, half is added away from zero: 7 * 1 / -2 becomes (-7 -
  // 1) / 2 = -4.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t half = denominator / 2;
  return static_cast<int>((numerator >= 0 ? numerator + half : numerator - half) / denominator);
}
