// The window as it is built: controls, their order, places, texts and lists.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "window/control_ids.h"
#include "qt/dialog_units.h"
#include "window/dlg_layout.h"
#include "qt/color_group_box.h"
#include "qt/combo_box.h"
#include "qt/mfc_button.h"
#include "qt/transparent_static.h"
#include "window_harness.h"

namespace {
std::vector<std::string> Items(const QComboBox& list)
{
    // Items are compared in index order, so a wrong order fails a comparison just as a missing or
    // extra item does.
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.itemText(i).toStdString());
    return items;
}

// sendEvent delivers straight to the target whatever has the focus, and returns only after the
// handlers have run, so the caller can check the outcome at once. It takes no ownership, which is
// why the events can live on the stack.
void PressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}
}  // namespace

// Lists that must offer the same choices share one row of ids, so a changed choice is edited in
// one place. Nothing is selected here; only the contents and the read-only state are checked.
TEST(Layout, ItemListsOfTheDropDownLists)
{
    const std::vector<std::string> baud = {"600",   "1200",  "2400",  "4800",  "9600",  "14400",
                                           "19200", "38400", "56000", "57600", "115200"};
    const std::vector<std::string> parity = {"None", "Odd", "Even"};
    const std::vector<std::string> stop = {"1bit", "2bits"};
    // The word for "disabled" comes first and the addresses follow, giving 17 items in which
    // address n stands at index n + 1: address 0 at index 1, address 15 at index 16.
    std::vector<std::string> hartAddr = {"禁用"};
    for (int i = 0; i <= 15; ++i)
        hartAddr.push_back(std::to_string(i));
    const std::vector<std::string> dataSel = {"仅PV", "AO,PV,SV,TV,QV"};
    struct Case {
        std::vector<int> ids;
        std::vector<std::string> items;
    } cases[] = {
        {{1001, 1004, 1033}, baud},
        {{1002, 1006, 1034}, parity},
        {{1007, 1008, 1035}, stop},
        {{1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019}, hartAddr},
        {{1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027}, dataSel},
        {{1030}, {"第一主机", "第二主机"}},
        {{1031}, {"4", "5", "6", "7", "8", "9", "10"}},
        {{1032}, {"大端模式ABCD", "小端模式DCBA", "大端模式字节交换BADC", "小端模式字节交换CDAB"}},
        {{1074}, {"保持最后数值", "设定浮点数为NaN"}},
        {{1028}, {}},
    };
    WindowHarness h;
    h.Start(nullptr);
    for (const Case& c : cases)
        for (int id : c.ids) {
            EXPECT_EQ(Items(h.List(id)), c.items) << "list " << id;
            EXPECT_FALSE(h.List(id).isEditable()) << "list " << id;
        }
}

// Walks the control table once, checking each row against the widget built for it and collecting
// the tab stops, then uses that record to check the focus chain. Rows with IDC_STATIC are neither
// looked up nor counted, so the totals cover the remaining rows only.
TEST(Layout, ControlsByIdTextsPlacesAndTabOrder)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "KT-5530参数配置软件 KT网关开发组");

    int labels = 0, groups = 0, lists = 0, edits = 0;
    std::vector<int> tabStops;
    for (const ControlRow& row : DLG_CONTROLS) {
        if (row.id == IDC_STATIC)
            continue;
        QWidget* control = dlg.GetDlgItem(row.id);
        // ASSERT rather than EXPECT, because the following lines dereference the pointer; a
        // missing control ends the test here.
        ASSERT_NE(control, nullptr) << row.id;
        // The object name is the decimal id behind a fixed prefix, so id 1001 gives IDC_1001.
        EXPECT_EQ(control->objectName(), QStringLiteral("IDC_%1").arg(row.id));
        const QString text = QString::fromUtf8(Text(row.text));
        switch (row.kind) {
        case ControlKind::Label:
            ++labels;
            // The checked cast has to succeed before the static_cast below may be relied on.
            ASSERT_NE(qobject_cast<CTransparentStatic*>(control), nullptr) << row.id;
            EXPECT_EQ(static_cast<QLabel*>(control)->text(), text);
            break;
        case ControlKind::GroupBox:
            ++groups;
            ASSERT_NE(qobject_cast<CColorGroupBox*>(control), nullptr) << row.id;
            EXPECT_EQ(static_cast<CColorGroupBox*>(control)->title(), text);
            break;
        case ControlKind::List: ++lists; break;
        case ControlKind::Edit: ++edits; break;
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            EXPECT_EQ(static_cast<QPushButton*>(control)->text(), text);
            break;
        case ControlKind::EtchedLine: break;
        }
        // Tests the tab bit alone, so Qt::StrongFocus counts as a tab stop and Qt::ClickFocus does
        // not. The ids are gathered in table order, which is the order expected of the focus chain
        // below.
        if (control->focusPolicy() & Qt::TabFocus)
            tabStops.push_back(row.id);
    }
    EXPECT_EQ(labels, 31);
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(lists, 31);
    EXPECT_EQ(edits, 4);
    // Each kind of control is its own widget class; lists and edits are Qt's own.
    for (int id : {IDC_LBL_WORK_MODE, IDC_LBL_BROADCAST})
        EXPECT_NE(qobject_cast<CTransparentStatic*>(dlg.GetDlgItem(id)), nullptr) << id;
    for (int id : {IDC_PORT, 1019, IDC_WORK_MODE})
        EXPECT_NE(qobject_cast<CComboBox*>(dlg.GetDlgItem(id)), nullptr) << id;
    for (int id : {IDC_ADDR_SET, IDC_OPEN_PORT, IDC_READ, IDC_WRITE, IDCANCEL})
        EXPECT_NE(qobject_cast<CMFCButton*>(dlg.GetDlgItem(id)), nullptr) << id;
    EXPECT_EQ(qobject_cast<CMFCButton*>(dlg.GetDlgItem(IDOK)), nullptr) << "button 1 is a plain button";

    // The focus chain runs in template order.
    std::vector<int> chain;
    // Qt's focus chain is a ring through the window and its child widgets, so the walk ends on
    // coming back to the window. It also holds widgets that take no tab focus; matching against
    // tabStops leaves those out.
    for (QWidget* w = dlg.nextInFocusChain(); w != &dlg; w = w->nextInFocusChain())
        for (int id : tabStops)
            if (dlg.GetDlgItem(id) == w)
                chain.push_back(id);
    EXPECT_EQ(chain, tabStops);

    // Button 1 and "地址设定" exist but can be neither seen nor used.
    for (int id : {IDOK, IDC_ADDR_SET}) {
        EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
        EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
    }
    // isVisible() is also false for a child of a hidden window. This button being visible shows
    // that the window is up, so the two above are hidden in their own right.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_READ)->isVisible());

    // Places and sizes follow the window font's dialog units.
    const DialogBaseUnits du = DialogBaseUnitsOf(dlg.font());
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. With a base of 10 by 19 pixels, 321 by 231 units make 803 by 549 pixels.
    EXPECT_EQ(dlg.size(), QSize(MulDiv(321, du.cx, 4), MulDiv(231, du.cy, 8)));
    EXPECT_EQ(dlg.GetDlgItem(IDC_DEVICE_ADDR)->geometry(),
              QRect(MulDiv(61, du.cx, 4), MulDiv(45, du.cy, 8), MulDiv(24, du.cx, 4), MulDiv(12, du.cy, 8)));
    EXPECT_EQ(dlg.GetDlgItem(IDC_LBL_BROADCAST)->geometry(),
              QRect(MulDiv(13, du.cx, 4), MulDiv(62, du.cy, 8), MulDiv(138, du.cx, 4), MulDiv(8, du.cy, 8)));
    EXPECT_EQ(dlg.GetDlgItem(IDC_FLOAT_FORMAT)->pos(), QPoint(MulDiv(221, du.cx, 4), MulDiv(164, du.cy, 8)));
    EXPECT_EQ(dlg.GetDlgItem(IDC_FLOAT_FORMAT)->width(), MulDiv(83, du.cx, 4));
}

TEST(Layout, DialogUnitsRoundLikeTheDialogManager)
{
    EXPECT_EQ(MulDiv(321, 10, 4), 803);  // 802.5 rounds up
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);     // -7.5 rounds away from zero
    EXPECT_EQ(MulDiv(231, 19, 8), 549);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);
}

TEST(Layout, WindowFrameAndResizing)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // A window of fixed size has equal minimum and maximum sizes, so a difference means that it
    // can be resized.
    EXPECT_FALSE(dlg.minimumSize() == dlg.maximumSize()) << "the window has a sizing border";

    const QRect before = dlg.GetDlgItem(IDCANCEL)->geometry();
    const QRect editBefore = dlg.GetDlgItem(IDC_HART_INTERVAL)->geometry();
    dlg.resize(dlg.width() + 200, dlg.height() + 150);
    // Layout work may be posted rather than done inside resize(); running the events first lets
    // any such move happen before the places are compared.
    QApplication::processEvents();
    EXPECT_EQ(dlg.GetDlgItem(IDCANCEL)->geometry(), before);
    EXPECT_EQ(dlg.GetDlgItem(IDC_HART_INTERVAL)->geometry(), editBefore);
}

TEST(Layout, EnterDoesNothingAndEscapeEndsTheWindow)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    // The cast gives the braced list a single element type, QWidget*, which the range-for needs to
    // deduce it. The exit button is among the targets because Enter on a focused dialog button
    // would normally click it, and here that would close the window.
    for (QWidget* target : {static_cast<QWidget*>(&h.Edit(IDC_DEVICE_ADDR)), dlg.GetDlgItem(IDC_READ),
                            dlg.GetDlgItem(IDCANCEL), dlg.GetDlgItem(IDC_PC_BAUD)}) {
        target->setFocus();
        PressKey(target, Qt::Key_Return);
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are sent.
        PressKey(target, Qt::Key_Enter);
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(h.messages.texts().empty()) << "no command ran";

    // The key goes to the edit, not to the window: a key event that a widget leaves unaccepted
    // passes on to its parent, and that is how Escape gets from a field to the dialog.
    PressKey(&h.Edit(IDC_DEVICE_ADDR), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(Layout, ExitButtonAndCloseBoxEndTheWindow)
{
    WindowHarness h;
    CKT5530Wnd& dlg = h.Start(nullptr);
    static_cast<QPushButton*>(dlg.GetDlgItem(IDCANCEL))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // The first window has already ended, so the close box gets a window of its own.
    WindowHarness h2;
    CKT5530Wnd& dlg2 = h2.Start(nullptr);
    // close() returns false when the window refuses the close event, so this also checks that
    // nothing holds it open.
    EXPECT_TRUE(dlg2.close());
    EXPECT_FALSE(dlg2.isVisible());
    EXPECT_TRUE(h2.messages.texts().empty());
}
