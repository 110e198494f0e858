// The three window controls on a small parent that paints the window colour,
// checked by the pixels they leave in the real backing store.
#include <gtest/gtest.h>

#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "qt/app_icon.h"
#include "qt/color_group_box.h"
#include "qt/mfc_button.h"
#include "qt/transparent_static.h"
#include "offscreen.h"

namespace {

const QColor kBackground = ToQColor(CLR_WINDOW_BACKGROUND);

// Paints its whole client area in one colour, as the configuration window does.
class PaintedParent : public QWidget {
public:
    // The size leaves room for the controls placed on it; the widest label ends at 20 + 300 = 320.
    explicit PaintedParent(QColor colour = kBackground) : m_colour(colour) { resize(360, 240); }

protected:
    // The unnamed painter is destroyed at the end of the statement, so painting is finished before
    // the handler returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

class ControlsTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, and SetUp runs before the test body
    // creates one.
    void SetUp() override { EnsureQtApp(); }
};

// Every pixel of `rect` is the background, the text colour or a blend of them
// (no box of another colour), and the text colour itself shows.
void ExpectTextOnlyIn(const QImage& img, const QRect& rect, const QColor& text)
{
    int textPixels = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor px = img.pixelColor(x, y);
            // ASSERT leaves only this helper, not the calling test, and so reports the first wrong
            // pixel instead of thousands.
            ASSERT_TRUE(IsBlend(px, kBackground, text))
                << "pixel " << x << "," << y << " is " << px.name().toStdString();
            if (Near(px, text, 40))
                ++textPixels;
        }
    // Plain background also passes as a blend, so an empty label would get through the loop; this
    // count is what proves that text was drawn.
    EXPECT_GT(textPixels, 5) << "the text colour does not show";
}

TEST_F(ControlsTest, LabelDrawsOnlyItsTextInItsColourAtOnce)
{
    struct Case {
        const char* name;
        bool setColour;
        COLORREF colour;
    };
    // In the first row SetLabelColor is not called; its 0 is the COLORREF for black, the colour
    // expected by default.
    const Case cases[] = {
        {"never coloured: black", false, 0},
        {"red", true, CLR_RED},
        {"blue", true, CLR_BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedParent parent;
        CTransparentStatic label(&parent);
        label.setGeometry(20, 20, 200, 24);
        label.setText(QString::fromUtf8("工作模式设置 Mode"));
        // The label is painted once before its colour is set, so one that merely stored the new
        // colour would still show the old pixels.
        ShowExposed(parent);
        if (c.setColour)
            label.SetLabelColor(c.colour);
        // No event processing in between: the new colour must already be painted.
        ExpectTextOnlyIn(Painted(label), label.rect(), ToQColor(c.colour));
    }
}

TEST_F(ControlsTest, LabelTextChangesLeaveNothingOfTheLongerText)
{
    PaintedParent parent;
    CTransparentStatic label(&parent);
    label.setGeometry(20, 20, 300, 24);
    ShowExposed(parent);
    label.SetLabelColor(CLR_RED);
    label.SetLabelText(QString::fromUtf8("所在端口只有一台设备时可以填广播地址0"));
    label.SetLabelText(QStringLiteral("AB"));

    const QImage img = Painted(label);
    // The width is measured in the font the label draws with. Two more pixels are left out for
    // glyph edges: if "AB" were 20 wide, the strip would start at 22 and be 278 wide, ending at
    // the label's right edge.
    const int shortWidth = QFontMetrics(label.LabelFont()).horizontalAdvance(QStringLiteral("AB"));
    const QRect beyond(shortWidth + 2, 0, label.width() - shortWidth - 2, label.height());
    // With tolerance 0, the count equals the area only if every pixel of the strip is exactly the
    // background.
    EXPECT_EQ(CountNear(img, beyond, kBackground, 0), beyond.width() * beyond.height());
    ExpectTextOnlyIn(img, label.rect(), ToQColor(CLR_RED));
}

// Rows of `img` holding a pixel darker than the background blend allows.
int InkRows(const QImage& img)
{
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Near(img.pixelColor(x, y), Qt::black, 80)) {
                // One dark pixel is enough for a row, and the break leaves only the inner loop, so
                // a row counts once.
                ++rows;
                break;
            }
    return rows;
}

TEST_F(ControlsTest, LabelFontHeightIsCellOrCharacterHeight)
{
    PaintedParent parent;
    CTransparentStatic label(&parent);
    label.setGeometry(10, 10, 200, 60);
    QFont small = label.font();
    small.setPixelSize(12);
    label.setFont(small);
    label.setText(QStringLiteral("H"));
    ShowExposed(parent);
    const int windowFontRows = InkRows(Painted(label));

    // The sign chooses the meaning, as in Windows font heights: -40 asks for characters of 40
    // pixels, whose cell is taller, while 40 below must fit ascent and descent together into 40,
    // which gives smaller glyphs.
    label.SetLabelFont(-40, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(label.LabelFont().pixelSize(), 40);  // character height
    EXPECT_GT(QFontMetrics(label.LabelFont()).height(), 40);
    EXPECT_EQ(label.LabelFont().styleHint(), QFont::SansSerif);
    const int ownFontRows = InkRows(Painted(label));  // drawn with it at once
    // The pixel sizes are 40 and 12, a ratio of about 3.3, so a factor of two leaves room for
    // rounding.
    EXPECT_GT(ownFontRows, 2 * windowFontRows);

    label.SetLabelFont(40, QStringLiteral("DejaVu Sans"));
    const int cell = QFontMetrics(label.LabelFont()).height();  // the whole cell
    EXPECT_LE(cell, 40);
    // Font sizes come in steps, so the cell may fall up to two pixels short of 40 but must not
    // exceed it.
    EXPECT_GE(cell, 38);
    EXPECT_LT(InkRows(Painted(label)), ownFontRows);

    // The window's font no longer applies once the label has its own.
    label.setFont(small);
    EXPECT_EQ(QFontMetrics(label.LabelFont()).height(), cell);
}

struct GroupBoxFixture {
    explicit GroupBoxFixture(QColor background) : parent(background), box(&parent)
    {
        box.setGeometry(30, 30, 200, 120);
        box.setTitle(QString::fromUtf8("PC端口设置"));
        ShowExposed(parent);
        img = Painted(box);
        const QFontMetrics fm(box.CaptionFont());
        cell = fm.ascent() + fm.descent();
        captionWidth = fm.horizontalAdvance(box.title());
    }
    // The parent must stay declared before the box: the box is built with its address and
    // destroyed first, so the parent never tries to delete a child that is a member here.
    PaintedParent parent;
    CColorGroupBox box;
    QImage img;
    int cell = 0;
    int captionWidth = 0;
};

TEST_F(ControlsTest, GroupBoxFrameCaptionPatchAndEmptyInside)
{
    const QColor frame = ToQColor(CLR_GROUP_FRAME);
    // The second colour shows that the inside and the patch behind the caption follow the real
    // parent, not a fixed window colour.
    for (const QColor& bg : {kBackground, QColor(200, 100, 50)}) {
        SCOPED_TRACE(bg.name().toStdString());
        GroupBoxFixture f(bg);
        const QImage& img = f.img;
        // The box is 200 wide and its caption starts at column 10, so column 5 lies left of the
        // text and w - 20 = 180 right of it.
        const int top = f.cell / 2, w = img.width(), h = img.height();

        EXPECT_EQ(img.pixelColor(0, h / 2), frame);            // left edge
        EXPECT_EQ(img.pixelColor(w - 1, h / 2), frame);        // right edge
        EXPECT_EQ(img.pixelColor(w / 2, h - 1), frame);        // bottom edge
        EXPECT_EQ(img.pixelColor(w - 20, top), frame);         // top edge, right of the caption
        EXPECT_EQ(img.pixelColor(w - 20, top - 1), bg);        // nothing above the edge
        EXPECT_EQ(img.pixelColor(5, top), frame);              // top edge, left of the caption
        EXPECT_EQ(img.pixelColor(w / 2, h / 2), bg);           // inside: the parent's colour
        EXPECT_EQ(img.pixelColor(w - 2, h - 2), bg);

        // Under the caption the top edge is hidden by the parent's colour;
        // only the black caption glyphs blend into it.
        int glyph = 0;
        for (int y = 0; y < f.cell; ++y)
            for (int x = 10; x < 10 + f.captionWidth; ++x) {
                const QColor px = img.pixelColor(x, y);
                ASSERT_TRUE(IsBlend(px, bg, Qt::black)) << x << "," << y;
                // Near gives a bool, which adds 1 for each almost black pixel.
                glyph += Near(px, Qt::black, 60);
            }
        EXPECT_GT(glyph, 10);
    }
}

TEST_F(ControlsTest, GroupBoxTopEdgeIsHalfTheCaptionCell)
{
    GroupBoxFixture f(kBackground);
    EXPECT_EQ(f.box.CaptionFont().pointSize(), 10);
    EXPECT_EQ(f.box.CaptionFont().family(), QStringLiteral("Microsoft Sans Serif"));
    const QColor frame = ToQColor(CLR_GROUP_FRAME);
    // This column is clear of the caption, so the first frame-coloured pixel from the top is the
    // edge itself; if there is none, -1 remains and the check fails.
    const int x = f.img.width() - 20;
    int firstFrameRow = -1;
    for (int y = 0; y < f.img.height() && firstFrameRow < 0; ++y)
        if (f.img.pixelColor(x, y) == frame)
            firstFrameRow = y;
    EXPECT_EQ(firstFrameRow, f.cell / 2);  // truncated half: 15 -> 7
}

TEST_F(ControlsTest, GroupBoxStaysBelowAndOutOfTheWayOfItsControls)
{
    // One control created before the box, one after: both are seen and clicked.
    PaintedParent parent;
    // Qt stacks later siblings above earlier ones, so the box would cover this button unless it
    // keeps itself at the bottom.
    CMFCButton before(&parent);
    before.setGeometry(40, 50, 80, 24);
    CColorGroupBox box(&parent);
    box.setGeometry(30, 30, 240, 120);
    box.setTitle(QStringLiteral("Group"));
    CMFCButton after(&parent);
    after.setGeometry(140, 50, 80, 24);
    for (CMFCButton* b : {&before, &after}) {
        b->m_bTransparent = false;
        b->m_bDontUseWinXPTheme = true;
    }
    ShowExposed(parent);

    const QImage img = Painted(parent);
    for (CMFCButton* b : {&before, &after}) {
        // childAt gives the topmost child that accepts the mouse, so getting the button proves
        // that the box does not take its clicks.
        EXPECT_EQ(parent.childAt(b->geometry().center()), b);
        EXPECT_EQ(img.pixelColor(b->x() + 2, b->y() + b->height() / 2), ToQColor(CLR_BUTTON_FACE));
    }
    // The box spans columns 30 to 269 and rows 30 to 149, while the buttons end at row 73; nullptr
    // therefore means that the box itself lets the mouse through.
    EXPECT_EQ(parent.childAt(QPoint(250, 120)), nullptr);  // inside the box, no control
}

// A style sheet of the kind a desktop theme or a user might apply.
const char kThemeSheet[] = "QPushButton { background-color: #ff00ff; color: #00ff00; border: 3px solid yellow; }";

TEST_F(ControlsTest, ButtonFaceAndTextColoursUnderAnyStyle)
{
    struct Case {
        const char* style;
        bool sheet;
        COLORREF text;
        bool hover;
    };
    const Case cases[] = {
        {"Fusion", false, CLR_BUTTON_TEXT, false},
        {"Windows", false, CLR_BUTTON_TEXT, false},
        {"Fusion", true, CLR_BUTTON_TEXT, false},
        {"Fusion", false, CLR_RED, false},
        {"Windows", false, CLR_BUTTON_TEXT, true},
        {"Fusion", false, CLR_RED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.sheet ? " +sheet" : "") + (c.hover ? " hover" : ""));
        // setStyle takes no ownership, so the style is declared before the widgets and outlives
        // them.
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(c.style)));
        ASSERT_TRUE(style);
        PaintedParent parent;
        parent.setStyle(style.get());
        if (c.sheet)
            parent.setStyleSheet(QString::fromLatin1(kThemeSheet));
        CMFCButton button(&parent);
        // A style set on a parent does not pass to its children, so the button needs its own call;
        // a style sheet does cascade.
        button.setStyle(style.get());
        button.setText(QString::fromUtf8("参数读取"));
        button.setGeometry(40, 40, 100, 30);
        button.m_bTransparent = false;
        button.m_bDontUseWinXPTheme = true;
        button.SetTextColor(c.text);
        button.SetFaceColor(CLR_BUTTON_FACE, true);
        // Sets the hover state directly, without needing a real pointer over the button.
        button.setAttribute(Qt::WA_UnderMouse, c.hover);
        ShowExposed(parent);

        const QImage img = Painted(button);
        const QColor face = ToQColor(CLR_BUTTON_FACE), text = ToQColor(c.text);
        const int w = img.width(), h = img.height();
        // For a button of 100 by 30 the points are (2,15), (97,15), (50,2) and (50,27): inside the
        // border and clear of the centred text.
        for (const QPoint& at : {QPoint(2, h / 2), QPoint(w - 3, h / 2), QPoint(w / 2, 2), QPoint(w / 2, h - 3)})
            EXPECT_EQ(img.pixelColor(at), face) << at.x() << "," << at.y();
        // A raised border: lighter above than below.
        EXPECT_GT(img.pixelColor(w / 2, 0).lightness(), img.pixelColor(w / 2, h - 1).lightness());
        const QRect inner(4, 4, w - 8, h - 8);
        EXPECT_GT(CountNear(img, inner, text, 50), 5) << "text colour missing";
        // Magenta and green are the sheet's background and text colours; none of either may show,
        // even where the sheet is applied.
        EXPECT_EQ(CountNear(img, img.rect(), QColor(0xff, 0x00, 0xff), 30), 0);
        EXPECT_EQ(CountNear(img, img.rect(), QColor(0x00, 0xff, 0x00), 30), 0);
        parent.setStyleSheet(QString());
    }
}

TEST_F(ControlsTest, ButtonFaceChangesAtOnceAndDisabledTextIsGrey)
{
    PaintedParent parent;
    CMFCButton button(&parent);
    button.setText(QString::fromUtf8("打开端口"));
    button.setGeometry(40, 40, 100, 30);
    button.m_bTransparent = false;
    button.m_bDontUseWinXPTheme = true;
    button.SetTextColor(CLR_BUTTON_TEXT);
    ShowExposed(parent);

    // The button is already on screen and no events run before each look, so the setter itself
    // must repaint, both to the open colour and back.
    button.SetFaceColor(CLR_BUTTON_FACE_OPEN);
    EXPECT_EQ(Painted(button).pixelColor(2, 15), ToQColor(CLR_BUTTON_FACE_OPEN));
    button.SetFaceColor(CLR_BUTTON_FACE);
    EXPECT_EQ(Painted(button).pixelColor(2, 15), ToQColor(CLR_BUTTON_FACE));

    button.setEnabled(false);
    // setEnabled only schedules an update; repaint draws the disabled look before the pixels are
    // read.
    button.repaint();
    const QImage img = Painted(button);
    const QRect inner(4, 4, img.width() - 8, img.height() - 8);
    EXPECT_EQ(CountNear(img, inner, ToQColor(CLR_BUTTON_TEXT), 60), 0);
    // Without this check, a button that drew no text at all would pass the one above.
    EXPECT_GT(CountNear(img, inner, QColor(128, 128, 128), 30), 5);
}

TEST_F(ControlsTest, ButtonShowsKeyboardFocus)
{
    PaintedParent parent;
    CMFCButton button(&parent), other(&parent);
    button.setGeometry(40, 40, 100, 30);
    other.setGeometry(40, 100, 100, 30);
    for (CMFCButton* b : {&button, &other}) {
        b->m_bTransparent = false;
        b->m_bDontUseWinXPTheme = true;
    }
    ShowExposed(parent);
    // A widget has keyboard focus only in the active window, hence the activation and the event
    // processing. Focus goes to the other button first, so that the first count sees this one
    // without it.
    parent.activateWindow();
    other.setFocus();
    QCoreApplication::processEvents();
    // Neither button has a text, so black pixels in this area come from the focus mark.
    const QRect focusRing(3, 3, button.width() - 6, button.height() - 6);
    const auto ringPixels = [&](CMFCButton& b) {
        b.repaint();
        const QImage img = Painted(b);
        // An empty image gives -1, which fails both the check for 0 and the one for more than 10,
        // so a missing picture cannot pass as "no ring".
        return img.rect().isEmpty() ? -1 : CountNear(img, focusRing, Qt::black, 40);
    };
    EXPECT_EQ(ringPixels(button), 0);
    button.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_GT(ringPixels(button), 10);
}

TEST_F(ControlsTest, AppIconCarriesEveryDesktopSize)
{
    const QIcon icon = KtAppIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int s : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(sizes.contains(QSize(s, s)));
        // QIcon may return a smaller pixmap but does not enlarge one, so the size check fails when
        // no picture is big enough.
        const QImage img = icon.pixmap(QSize(s, s)).toImage();
        ASSERT_EQ(img.size(), QSize(s, s));
        EXPECT_GT(qAlpha(img.pixel(s / 2, s / 2)), 200);  // drawn, not an empty picture
    }
}

}  // namespace
