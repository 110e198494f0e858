#pragma once
// Dialog units: layouts are written in units of the window's font, so the
// whole window scales with the font that is really used.
#include <QFont>
#include <QRect>

struct DialogBaseUnits {
    int cx = 0;  // average character width in pixels (four horizontal units)
    int cy = 0;  // character height in pixels (eight vertical units)
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

// Base units of a font: the average width of A..Z a..z, rounded the way the
// dialog manager rounds it, and the font's line height.
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);

// A rectangle given in dialog units, in pixels.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int w, int h);
