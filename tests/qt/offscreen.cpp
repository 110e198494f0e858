/*
 * Keeps one QApplication alive for the whole test run and gives the tests pixels to compare. The
 * widget helpers work only between the environment's SetUp and TearDown, since EnsureQtApp fetches
 * the application and does not create it. ShowExposed brings a window up first; Painted then reads
 * what is already there, while Rendered makes the widget paint again. Near and IsBlend judge
 * single colours, and CountNear applies Near across a rectangle.
 */
#include "offscreen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

#include "qt/qt_platform.h"

namespace {

// Made before the first test and destroyed after the last, while Qt's own
// globals still exist.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt picks its platform while QApplication is constructed, so the variable must be set
        // before that.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        // As the program does: Qt's own texts in Chinese.
        InstallQtTranslation();
    }
    void TearDown() override { m_app.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members, declared before m_app
    // to outlive it.
    int m_argc = 1;
    char m_name[16] = "test_qt";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Registered during static initialization, before the tests run; gtest owns and deletes the
// object.
[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

QApplication& EnsureQtApp()
{
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

void ShowExposed(QWidget& top)
{
    top.show();
    // Exposure arrives as an event; a bounded number of rounds, no clock.
    for (int i = 0; i < 1000 && !(top.windowHandle() && top.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    top.repaint();
}

QImage Painted(QWidget& w)
{
    QWidget* top = w.window();
    const QPoint at = w.mapTo(top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(top->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Rendered(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Projects px onto the line from a to b and compares it with the nearest point between them. From
// black to white, (128, 128, 128) fits exactly, while (128, 0, 0) projects to about 43 per channel
// and fails by 85 in red. Equal a and b leave t at 0, a plain comparison with a.
bool IsBlend(const QColor& px, const QColor& a, const QColor& b, int tolerance)
{
    const double d[3] = {double(b.red() - a.red()), double(b.green() - a.green()),
                         double(b.blue() - a.blue())};
    const double v[3] = {double(px.red() - a.red()), double(px.green() - a.green()),
                         double(px.blue() - a.blue())};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = len2 > 0 ? (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        if (std::abs(v[i] - t * d[i]) > tolerance)
            return false;
    return true;
}

bool Near(const QColor& px, const QColor& want, int tolerance)
{
    return std::abs(px.red() - want.red()) <= tolerance &&
           std::abs(px.green() - want.green()) <= tolerance &&
           std::abs(px.blue() - want.blue()) <= tolerance;
}

int CountNear(const QImage& img, const QRect& rect, const QColor& want, int tolerance)
{
    int n = 0;
    // Clipping keeps pixelColor inside the image; a rectangle wholly outside counts 0.
    const QRect r = rect.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Near(img.pixelColor(x, y), want, tolerance))
                ++n;
    return n;
}
