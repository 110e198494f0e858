// Every text of the window, the About box and the traffic window fits the
// control it is shown in, in both languages: the layout is the same for
// both, so a text that is wider than its control is cut off. Measured on the
// real widgets with the font each of them draws with.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <iterator>
#include <sstream>

#include "qt/about_dlg.h"
#include "qt/color_group_box.h"
#include "qt/mfc_button.h"
#include "qt/traffic_dlg.h"
#include "qt/transparent_static.h"
#include "window/about_layout.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/traffic_view.h"
#include "window_harness.h"

namespace {
// A text and the room its control gives it, in pixels.
struct Measure {
    std::string what;
    QString text;
    int width;
    int room;
};

// The room for a label's text: it draws unwrapped, left-aligned, in its
// contents rectangle, and clips what goes past its right edge.
Measure OfLabel(const std::string& what, const QLabel& label)
{
    const auto* own = qobject_cast<const CTransparentStatic*>(&label);
    const QFontMetrics fm(own ? own->LabelFont() : label.font());
    return {what, label.text(), fm.horizontalAdvance(label.text()), label.contentsRect().width()};
}

// A button styled by the window paints itself (mfc_button.cpp): a 2-pixel
// bevel (inside one pixel of black frame when it is the default), the text
// centred within, and the focus's dotted frame 3 pixels in from the bevel's
// edge; the text stays inside that dotted frame, 4 pixels from each side.
// Any other button lets the style lay its label into the style's contents
// rectangle, inside the frame.
int ButtonTextRoom(const QPushButton& button)
{
    const auto* styled = qobject_cast<const CMFCButton*>(&button);
    if (styled && styled->m_bDontUseWinXPTheme)
        return button.width() - (button.isDefault() ? 2 : 0) - 2 * 4;
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.rect = button.rect();
    if (button.isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button).width();
}

Measure OfButton(const std::string& what, const QPushButton& button, const QString& text)
{
    return {what, text, QFontMetrics(button.font()).horizontalAdvance(text), ButtonTextRoom(button)};
}

// A group box's title starts at its indent and must end before the frame's
// right edge.
Measure OfGroupBox(const std::string& what, const CColorGroupBox& box)
{
    constexpr int TITLE_INDENT = 10;  // where color_group_box.cpp draws it
    return {what, box.title(), QFontMetrics(box.CaptionFont()).horizontalAdvance(box.title()),
            box.width() - TITLE_INDENT};
}

// A closed list shows its selected item in the style's edit field and clips
// it there; the opened list is as wide as its widest item.
std::vector<Measure> OfListItems(const std::string& what, const QComboBox& list)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&list);
    opt.rect = list.rect();
    const int room =
        list.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &list).width();
    std::vector<Measure> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back({what + " item " + std::to_string(i), list.itemText(i),
                         QFontMetrics(list.font()).horizontalAdvance(list.itemText(i)), room});
    return items;
}

// Every text shown in the window (the open-port button in both of its
// states, the items of the lists that hold words), the About box and the
// traffic window, in the shown language.
std::vector<Measure> MeasureAll(CKT5530Wnd& dlg)
{
    std::vector<Measure> all;
    for (const ControlRow& row : DLG_CONTROLS) {
        // Hidden controls are never seen, whatever they say.
        if (row.hidden)
            continue;
        QWidget* control = dlg.GetDlgItem(row.id);
        const std::string what = "control " + std::to_string(row.id);
        switch (row.kind) {
        case ControlKind::Label: all.push_back(OfLabel(what, *static_cast<QLabel*>(control))); break;
        case ControlKind::GroupBox: all.push_back(OfGroupBox(what, *static_cast<CColorGroupBox*>(control))); break;
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            const auto& button = *static_cast<QPushButton*>(control);
            all.push_back(OfButton(what, button, button.text()));
            if (row.id == IDC_OPEN_PORT)
                all.push_back(OfButton(what + " when open", button, QString::fromUtf8(Text(TextKey::ClosePort))));
            break;
        }
        case ControlKind::List:
            if (ItemListHasWords(row.items)) {
                const std::vector<Measure> items = OfListItems(what, *static_cast<QComboBox*>(control));
                all.insert(all.end(), items.begin(), items.end());
            }
            break;
        default: break;
        }
    }

    CAboutDlg about(&dlg);
    about.show();
    for (const char* name : {"AboutVersion", "AboutNotice"})
        all.push_back(OfLabel(name, *about.findChild<QLabel*>(QString::fromLatin1(name))));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("IDOK"));
    all.push_back(OfButton("About OK", *ok, ok->text()));

    CTrafficDlg traffic(&dlg, [] {}, [] {});
    traffic.show();
    for (int id : {IDC_TRAFFIC_CLEAR, IDC_TRAFFIC_SAVE})
        all.push_back(OfButton("traffic " + std::to_string(id), *traffic.Button(id), traffic.Button(id)->text()));
    return all;
}

// The texts wider than their room, a line each.
std::string TooWide(const std::vector<Measure>& all)
{
    std::ostringstream out;
    for (const Measure& m : all)
        if (m.width > m.room)
            out << m.what << " \"" << m.text.toStdString() << "\": " << m.width << " px in " << m.room << " px\n";
    return out.str();
}

}  // namespace

TEST(TextFit, EveryTextFitsItsControlInBothLanguages)
{
    struct Case {
        const char* ini;
        TextLanguage shown;
    } cases[] = {{nullptr, TextLanguage::Chinese}, {"Language=en\n", TextLanguage::English}};
    for (const Case& c : cases) {
        WindowHarness h;
        CKT5530Wnd& dlg = h.Start(c.ini);
        ASSERT_EQ(ShownLanguage(), c.shown);
        const std::vector<Measure> all = MeasureAll(dlg);
        for (const Measure& m : all)
            EXPECT_GT(m.width, 0) << m.what;
        EXPECT_EQ(TooWide(all), "") << (c.shown == TextLanguage::English ? "English" : "Chinese");
    }
}
