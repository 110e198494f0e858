/*
 * Converts layout rectangles from dialog units to pixels: the font gives the base units, and
 * MulDiv scales each coordinate by them.
 */
#include "qt/dialog_units.h"

#include <QFontMetrics>
#include <cstdint>

int MulDiv(int a, int b, int c)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Rounding works on magnitudes, the sign is put back last: 7 * 6 / 4 gives (42 + 2) / 4 = 11,
    // and -7 gives -11. c must not be 0.
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogBaseUnits DialogBaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves round up: a width of 338 for the 52 letters gives 13, then 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int w, int h)
{
    return QRect(MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(w, units.cx, 4),
                 MulDiv(h, units.cy, 8));
}
