#pragma once
// Real widgets on Qt's offscreen platform, and the pixels they really painted.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

// The one QApplication of the test program, made before the first test
// (offscreen unless QT_QPA_PLATFORM says otherwise).
QApplication& EnsureQtApp();

// Shows a top-level widget and waits until it has been exposed and painted.
void ShowExposed(QWidget& top);

// What the window's backing store holds under `w` now, without processing
// events: a repaint that did not happen at once is not in it.
QImage Painted(QWidget& w);

// Window area of `w` rendered afresh (children included).
QImage Rendered(QWidget& w);

// Whether `px` lies on the blend between colours a and b (antialiased text
// over a background), within `tolerance` per channel.
bool IsBlend(const QColor& px, const QColor& a, const QColor& b, int tolerance = 8);

bool Near(const QColor& px, const QColor& want, int tolerance = 2);

// Pixels of `rect` in `img` close to `want`.
int CountNear(const QImage& img, const QRect& rect, const QColor& want, int tolerance);
