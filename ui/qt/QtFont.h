#pragma once

#include <QFont>

#include "ui/Graphics.h"

// The Qt font for a form's font; a name the system lacks falls back as fontconfig decides.
QFont ToQFont(const TFont& font);
