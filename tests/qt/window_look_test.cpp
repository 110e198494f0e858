// The real configuration window shown offscreen: the pixels a user sees.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <memory>

#include "support/message_recorder.h"
#include "offscreen.h"
#include "support/temp_dir.h"
#include "window/control_ids.h"
#include "qt/color_group_box.h"
#include "qt/kt5530_wnd.h"

namespace {

const QColor kBackground = ToQColor(CLR_WINDOW_BACKGROUND);

// SetUp paints the window once into img. A test that changes the window afterwards must take a new
// picture with Painted, since img keeps the old state.
class WindowLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApp();
        dlg = std::make_unique<CKT5530Wnd>(dir.file("KT_5530.ini"),
                                           [] { return std::vector<std::string>{"ttyUSB0"}; });
        ShowExposed(*dlg);
        img = Painted(*dlg);
    }

    // The rectangle is relative to the control's parent, so it can index img for controls placed
    // directly in the window. A missing control fails the test and yields an empty rectangle;
    // EXPECT is used because ASSERT cannot return from a function with a result.
    QRect Place(int id) const
    {
        const QWidget* w = dlg->GetDlgItem(id);
        EXPECT_NE(w, nullptr) << id;
        return w ? w->geometry() : QRect();
    }

    // Members are destroyed in reverse order, so the window goes first, while its folder and the
    // message recorder still exist.
    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CKT5530Wnd> dlg;
    QImage img;
};

TEST_F(WindowLookTest, BackgroundFillsEveryStripBetweenControls)
{
    // The row just below the three upper group boxes crosses the whole window.
    const int y = Place(1063).bottom() + 1;
    // Makes sure there is a gap under the upper boxes; without one, row y would run through a
    // lower box and the scan would prove nothing about the strip.
    ASSERT_LT(y, Place(1066).top());
    for (int x = 0; x < img.width(); ++x)
        ASSERT_EQ(img.pixelColor(x, y), kBackground) << "x=" << x;

    // Left of the button row, where the hidden button 1010 stands, and the corner.
    const QRect read = Place(IDC_READ);
    // A hidden control keeps its geometry, so its centre can be looked up, and the window's
    // background must show there.
    EXPECT_EQ(img.pixelColor(Place(IDC_ADDR_SET).center()), kBackground);
    EXPECT_EQ(img.pixelColor(read.left() - 5, read.center().y()), kBackground);
    EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2), kBackground);
}

TEST_F(WindowLookTest, ButtonsShowTheirFaceAndTextColours)
{
    for (int id : {IDC_OPEN_PORT, IDC_READ, IDC_WRITE, IDCANCEL}) {
        SCOPED_TRACE(id);
        const QRect r = Place(id);
        // Two pixels inside the left edge lies past the border and before the text. The text
        // itself is counted in an area inset by 4, with a tolerance for smoothed glyph edges.
        EXPECT_EQ(img.pixelColor(r.left() + 2, r.center().y()), ToQColor(CLR_BUTTON_FACE));
        EXPECT_GT(CountNear(img, r.adjusted(4, 4, -4, -4), ToQColor(CLR_BUTTON_TEXT), 50), 5);
    }

    // The hidden, disabled button 1010 is styled too: shown and enabled, it
    // has red text on the face.
    QWidget* addrSet = dlg->GetDlgItem(IDC_ADDR_SET);
    addrSet->setEnabled(true);
    addrSet->show();
    addrSet->repaint();
    // This picture is of the button alone, so coordinates start at its own corner and Place()
    // would be wrong here.
    const QImage shown = Painted(*addrSet);
    EXPECT_EQ(shown.pixelColor(2, shown.height() / 2), ToQColor(CLR_BUTTON_FACE));
    EXPECT_GT(CountNear(shown, shown.rect().adjusted(4, 4, -4, -4), ToQColor(CLR_RED), 50), 5);
}

TEST_F(WindowLookTest, GroupBoxesHaveGreyFramesAndCaptionsOnTheBackground)
{
    const QColor frame = ToQColor(CLR_GROUP_FRAME);
    for (int id = 1063; id <= 1068; ++id) {
        SCOPED_TRACE(id);
        const auto* box = qobject_cast<const CColorGroupBox*>(dlg->GetDlgItem(id));
        ASSERT_NE(box, nullptr);
        const QRect r = box->geometry();
        const QFontMetrics fm(box->CaptionFont());
        // The top frame line runs through the middle of the caption's height: with an ascent of 12
        // and a descent of 3 it lies 15 / 2 = 7 pixels below the box's top.
        const int top = r.top() + (fm.ascent() + fm.descent()) / 2;
        EXPECT_EQ(img.pixelColor(r.left(), r.center().y()), frame);
        EXPECT_EQ(img.pixelColor(r.right(), r.center().y()), frame);
        EXPECT_EQ(img.pixelColor(r.right() - 3, top), frame);
        // The caption patch: only the background and black glyphs, no frame line.
        int glyph = 0;
        // The patch begins 10 pixels from the left edge and is as wide as the caption text. Column
        // 9 is therefore the last frame pixel before it, checked after the loop.
        const int captionEnd = r.left() + 10 + fm.horizontalAdvance(box->title());
        for (int x = r.left() + 10; x < captionEnd; ++x) {
            const QColor px = img.pixelColor(x, top);
            EXPECT_TRUE(IsBlend(px, kBackground, Qt::black)) << "x=" << x;
            glyph += Near(px, Qt::black, 60);
        }
        // An empty patch would pass the blend check too, so some nearly black pixels are needed to
        // prove that the caption was drawn.
        EXPECT_GT(glyph, 2);
        EXPECT_EQ(img.pixelColor(r.left() + 9, top), frame);
    }
}

TEST_F(WindowLookTest, WorkModeLabelIsRedAndBroadcastHintBlue)
{
    struct Case {
        int id;
        COLORREF colour;
    };
    // Colour 0 is black, which makes label 1011 the plain case beside the two coloured ones.
    for (const Case& c : {Case{IDC_LBL_WORK_MODE, CLR_RED}, Case{IDC_LBL_BROADCAST, CLR_BLUE}, Case{1011, 0}}) {
        SCOPED_TRACE(c.id);
        const QRect r = Place(c.id);
        // The count proves that text is there; the scan after it proves that nothing but text
        // colour, background and mixtures of the two appears in the label.
        EXPECT_GT(CountNear(img, r, ToQColor(c.colour), 40), 10);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_TRUE(IsBlend(img.pixelColor(x, y), kBackground, ToQColor(c.colour)))
                    << x << "," << y;
    }
}

TEST_F(WindowLookTest, EnlargedWindowShowsTheBackgroundInTheNewArea)
{
    const QSize before = dlg->size();
    dlg->resize(before + QSize(120, 90));
    // Lets the pending resize events take effect before the new picture is taken.
    QCoreApplication::processEvents();
    dlg->repaint();
    const QImage bigger = Painted(*dlg);
    ASSERT_EQ(bigger.size(), dlg->size());
    // Half of the 120 added columns puts this point well inside the new strip; the next check
    // takes the outermost corner.
    EXPECT_EQ(bigger.pixelColor(before.width() + 60, before.height() / 2), kBackground);
    EXPECT_EQ(bigger.pixelColor(bigger.width() - 1, bigger.height() - 1), kBackground);
}

}  // namespace
