// The in-memory dialog templates, read back byte by byte the way the Windows
// dialog manager reads them.
#include <gtest/gtest.h>

#include "win32/dlg_template.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/modbus_check_view.h"

namespace {

// A reader over the template bytes; every number little-endian at its offset.
struct Reader {
    // Only a reference, so the bytes must outlive the reader. Decode may be given a temporary,
    // since that lives until the call has returned and Decoded owns copies of its strings.
    const std::vector<std::uint8_t>& b;
    std::size_t pos = 0;
    std::uint32_t Word()
    {
        EXPECT_LE(pos + 2, b.size());
        const std::uint32_t v = b[pos] | (b[pos + 1] << 8);
        pos += 2;
        return v;
    }
    std::uint32_t Dword()
    {
        // The low word is read in a statement of its own: the operands of | have no fixed order of
        // evaluation, and two calls of Word() in one expression could swap the halves.
        const std::uint32_t lo = Word();
        return lo | (Word() << 16);
    }
    // The cast to 16 bits brings the sign back: the word 0xFFFD becomes -3, not 65533.
    int Short() { return static_cast<std::int16_t>(Word()); }
    std::u16string String()
    {
        // Reads up to and including the zero word, so pos ends behind the terminator. An empty
        // string still takes one word.
        std::u16string s;
        for (std::uint32_t c = Word(); c != 0; c = Word())
            s.push_back(static_cast<char16_t>(c));
        return s;
    }
    // Rounds pos up to the next multiple of four, counted from the start of the template: 34
    // becomes 36, and 36 stays.
    void AlignDword() { pos = (pos + 3) & ~std::size_t{3}; }
};

// One decoded control. Its title is either text or a resource number: with an ordinal the text
// stays empty, with a text the ordinal stays 0.
struct Item {
    std::size_t offset;
    std::uint32_t exStyle, style;
    int x, y, cx, cy;
    std::uint32_t id;
    std::uint32_t atom;
    std::u16string text;
    std::uint32_t ordinal = 0;
};

// The header and its controls. The font fields keep 0 and an empty face when the style has no
// TPL_DS_SETFONT.
struct Decoded {
    std::uint32_t version, signature, exStyle, style, count;
    int x, y, cx, cy;
    std::uint32_t menu, windowClass;
    std::u16string caption;
    std::uint32_t points = 0, weight = 0, italic = 0, charset = 0;
    std::u16string face;
    std::vector<Item> items;
};

// Takes the fields strictly in the order they stand in the template, since each read starts where
// the one before ended. A field that is left out or has the wrong size shifts all that follow,
// which the fixed values checked on the way (help ID, class marker, creation data) help to reveal.
Decoded Decode(const std::vector<std::uint8_t>& bytes)
{
    Reader r{bytes};
    Decoded d{};
    d.version = r.Word();
    d.signature = r.Word();
    // The field is checked but not kept. The read inside the check is also what moves the reader
    // past it.
    EXPECT_EQ(r.Dword(), 0u);  // help ID
    d.exStyle = r.Dword();
    d.style = r.Dword();
    d.count = r.Word();
    d.x = r.Short(), d.y = r.Short(), d.cx = r.Short(), d.cy = r.Short();
    // Menu and window class are read as one word each, which fits only their absent form, 0. A
    // name or a number there would take more words.
    d.menu = r.Word();
    d.windowClass = r.Word();
    d.caption = r.String();
    // The font block exists only with this style bit. Reading it without the bit would take the
    // first control's bytes for a font.
    if (d.style & TPL_DS_SETFONT) {
        d.points = r.Word();
        d.weight = r.Word();
        // Italic and charset are single bytes sharing one word, so they are taken directly and pos
        // is moved by hand.
        d.italic = bytes[r.pos];
        d.charset = bytes[r.pos + 1];
        r.pos += 2;
        d.face = r.String();
    }
    for (std::uint32_t i = 0; i < d.count; ++i) {
        // Each control starts on a DWORD boundary, but the strings before it can end two bytes
        // short of one, so the padding is skipped before the offset is noted.
        r.AlignDword();
        Item it{};
        it.offset = r.pos;
        EXPECT_EQ(r.Dword(), 0u);  // help ID
        it.exStyle = r.Dword();
        it.style = r.Dword();
        it.x = r.Short(), it.y = r.Short(), it.cx = r.Short(), it.cy = r.Short();
        it.id = r.Dword();
        EXPECT_EQ(r.Word(), 0xFFFFu) << "class by atom";
        it.atom = r.Word();
        // A first word of 0xFFFF means that a resource number follows. Any other word is already
        // the first character of the text, or its terminator, so the reader goes back and reads it
        // again as a string.
        const std::size_t textAt = r.pos;
        if (r.Word() == 0xFFFF) {
            it.ordinal = r.Word();
        } else {
            r.pos = textAt;
            it.text = r.String();
        }
        EXPECT_EQ(r.Word(), 0u) << "no creation data";
        d.items.push_back(it);
    }
    // The end of the template is padded to a DWORD as well, so the size is compared with the
    // rounded position.
    EXPECT_EQ(bytes.size(), (r.pos + 3) & ~std::size_t{3}) << "nothing after the last item";
    return d;
}

TEST(DialogTemplate, HeaderOfTheConfigurationWindow)
{
    const auto bytes = EncodeDialogTemplate(ConfigDialogSpec());
    // The fixed part of DLGTEMPLATEEX, at its offsets.
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(bytes[0], 1);  // version
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0xFF);  // signature
    EXPECT_EQ(bytes[3], 0xFF);
    // Offset 16 follows two words and three DWORDs: 2 + 2 + 4 + 4 + 4. The count and x, y take six
    // bytes more, which puts the width at 22 and the height at 24.
    EXPECT_EQ(bytes[16], 79);  // item count, low byte first
    EXPECT_EQ(bytes[17], 0);
    EXPECT_EQ(bytes[22], 321 & 0xFF);  // width 321 = 0x0141
    EXPECT_EQ(bytes[23], 321 >> 8);
    EXPECT_EQ(bytes[24], 231);  // height
    EXPECT_EQ(bytes[25], 0);

    const Decoded d = Decode(bytes);
    EXPECT_EQ(d.version, 1u);
    EXPECT_EQ(d.signature, 0xFFFFu);
    EXPECT_EQ(d.style, TPL_WS_POPUP | TPL_WS_VISIBLE | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_WS_MINIMIZEBOX | TPL_WS_THICKFRAME | TPL_DS_SETFONT);
    EXPECT_EQ(d.style & TPL_WS_MAXIMIZEBOX, 0u) << "no maximise box";
    EXPECT_EQ(d.exStyle, TPL_WS_EX_APPWINDOW);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, DLG_WIDTH_DU);
    EXPECT_EQ(d.cy, DLG_HEIGHT_DU);
    EXPECT_EQ(d.menu, 0u);
    EXPECT_EQ(d.windowClass, 0u);
    EXPECT_EQ(d.caption, u"KT-5530参数配置软件 KT网关开发组");
    EXPECT_EQ(d.points, 12u);
    EXPECT_EQ(d.weight, 400u);
    EXPECT_EQ(d.italic, 0u);
    EXPECT_EQ(d.charset, 0u);
    EXPECT_EQ(d.face, u"Microsoft Sans Serif");
    EXPECT_EQ(d.count, 79u);
}

TEST(DialogTemplate, EveryControlOfTheLayoutInTabOrderOnDwordBoundaries)
{
    const Decoded d = Decode(EncodeDialogTemplate(ConfigDialogSpec()));
    // Fatal on a mismatch, because the loop uses one index for both the table and the decoded
    // controls.
    ASSERT_EQ(d.items.size(), std::size_t{DLG_CONTROL_COUNT});
    for (int i = 0; i < DLG_CONTROL_COUNT; ++i) {
        const ControlRow& row = DLG_CONTROLS[i];
        const Item& it = d.items[i];
        SCOPED_TRACE("control " + std::to_string(row.id));
        EXPECT_EQ(it.offset % 4, 0u);
        EXPECT_EQ(it.id, static_cast<std::uint32_t>(row.id));
        EXPECT_EQ(it.x, row.x);
        EXPECT_EQ(it.y, row.y);
        EXPECT_EQ(it.cx, row.w);
        EXPECT_EQ(it.cy, row.h);
        EXPECT_EQ(it.text, Utf8ToUtf16(Text(row.text)));
        EXPECT_EQ(it.style & TPL_WS_CHILD, TPL_WS_CHILD);
        // A hidden row must be both invisible and disabled, and a shown row neither, so both bits
        // follow the same flag in opposite senses.
        EXPECT_EQ((it.style & TPL_WS_VISIBLE) != 0, !row.hidden);
        EXPECT_EQ((it.style & TPL_WS_DISABLED) != 0, row.hidden);
    }
}

// Window class, kind style and extended style of each kind of control.
TEST(DialogTemplate, ClassAndStyleOfEachKind)
{
    struct Case {
        int id;
        DlgClass cls;
        std::uint32_t kindStyle;  // every style bit apart from TPL_WS_CHILD, TPL_WS_VISIBLE, TPL_WS_DISABLED
        std::uint32_t exStyle;
    };
    const Case cases[] = {
        {IDOK, DlgClass::Button, TPL_BS_DEFPUSHBUTTON | TPL_WS_TABSTOP, 0},
        {IDCANCEL, DlgClass::Button, TPL_BS_OWNERDRAW | TPL_WS_TABSTOP, 0},
        {IDC_ADDR_SET, DlgClass::Button, TPL_BS_OWNERDRAW | TPL_WS_TABSTOP, 0},
        {IDC_OPEN_PORT, DlgClass::Button, TPL_BS_OWNERDRAW | TPL_WS_TABSTOP, 0},
        {1011, DlgClass::Static, TPL_SS_LEFT | TPL_WS_GROUP, 0},
        {IDC_LBL_BROADCAST, DlgClass::Static, TPL_SS_LEFT | TPL_WS_GROUP, 0},
        {1063, DlgClass::Button, TPL_BS_GROUPBOX, TPL_WS_EX_TRANSPARENT},
        {IDC_PORT, DlgClass::ComboBox, TPL_CBS_DROPDOWNLIST | TPL_WS_VSCROLL | TPL_WS_TABSTOP, 0},
        {IDC_WORK_MODE, DlgClass::ComboBox, TPL_CBS_DROPDOWNLIST | TPL_WS_VSCROLL | TPL_WS_TABSTOP, 0},
        {IDC_DEVICE_ADDR, DlgClass::Edit, TPL_ES_AUTOHSCROLL | TPL_WS_BORDER | TPL_WS_TABSTOP, 0},
        {IDC_STATIC, DlgClass::Static, TPL_SS_ETCHEDHORZ, TPL_WS_EX_STATICEDGE},
    };
    const Decoded d = Decode(EncodeDialogTemplate(ConfigDialogSpec()));
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        // The search does not stop at the first hit: where several controls share an id, the last
        // one in the template is compared.
        const Item* found = nullptr;
        for (const Item& it : d.items)
            if (it.id == static_cast<std::uint32_t>(c.id))
                found = &it;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->atom, static_cast<std::uint32_t>(c.cls));
        // Visibility and enabling depend on the single row, not on the kind of control, so these
        // bits are masked out before the exact comparison.
        EXPECT_EQ(found->style & ~(TPL_WS_CHILD | TPL_WS_VISIBLE | TPL_WS_DISABLED), c.kindStyle);
        EXPECT_EQ(found->exStyle, c.exStyle);
    }
}

TEST(DialogTemplate, AboutBoxWithTheIconByResourceNumber)
{
    // The number given here must come back as the ordinal of the first control, with no text in
    // its place.
    const Decoded d = Decode(EncodeDialogTemplate(AboutDialogSpec(128)));
    EXPECT_EQ(d.style, TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_DS_MODALFRAME | TPL_DS_SETFONT);
    EXPECT_EQ(d.cx, 170);
    EXPECT_EQ(d.cy, 62);
    EXPECT_EQ(d.caption, u"关于 KT-5530");
    EXPECT_EQ(d.points, 9u);
    EXPECT_EQ(d.charset, 1u);
    EXPECT_EQ(d.face, u"MS Shell Dlg");
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[0].atom, static_cast<std::uint32_t>(DlgClass::Static));
    // The low five bits of a static control's style hold its type as a number, not as separate
    // flags, so they are compared as a whole. For buttons the type is the low four bits.
    EXPECT_EQ(d.items[0].style & 0x1F, TPL_SS_ICON);
    EXPECT_EQ(d.items[0].ordinal, 128u);
    EXPECT_EQ(d.items[1].text, u"KT-5530，版本 1.1");
    // Without this style a static control takes an ampersand in its text as a mnemonic prefix
    // instead of showing it.
    EXPECT_NE(d.items[1].style & TPL_SS_NOPREFIX, 0u);
    EXPECT_EQ(d.items[3].id, 1u);
    EXPECT_EQ(d.items[3].style & 0xF, TPL_BS_DEFPUSHBUTTON);
}

TEST(DialogTemplate, TrafficWindowIsASizeableModelessListWithTwoButtons)
{
    const Decoded d = Decode(EncodeDialogTemplate(TrafficDialogSpec()));
    EXPECT_EQ(d.style, TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_WS_THICKFRAME | TPL_WS_MINIMIZEBOX |
                           TPL_WS_MAXIMIZEBOX | TPL_DS_SETFONT)
        << "no modal frame, and shown only when asked";
    EXPECT_EQ(d.caption, u"通讯记录");
    EXPECT_EQ(d.face, u"MS Shell Dlg");
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].id, 1100u);
    EXPECT_EQ(d.items[0].atom, static_cast<std::uint32_t>(DlgClass::ListBox));
    EXPECT_NE(d.items[0].style & TPL_WS_HSCROLL, 0u);
    EXPECT_NE(d.items[0].style & TPL_LBS_NOINTEGRALHEIGHT, 0u);
    EXPECT_EQ(d.items[1].id, 1101u);
    EXPECT_EQ(d.items[1].text, u"清除");
    EXPECT_EQ(d.items[2].id, 1102u);
    EXPECT_EQ(d.items[2].text, u"保存...");
    for (const Item& item : d.items)
        EXPECT_NE(item.style & TPL_WS_TABSTOP, 0u) << item.id;
}

TEST(DialogTemplate, ModbusCheckWindowIsASizeableModelessDialogOfItsTableButTheListView)
{
    const Decoded d = Decode(EncodeDialogTemplate(ModbusCheckDialogSpec()));
    EXPECT_EQ(d.style, TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_WS_THICKFRAME | TPL_WS_MINIMIZEBOX |
                           TPL_WS_MAXIMIZEBOX | TPL_DS_SETFONT);
    EXPECT_EQ(d.caption, u"MODBUS检查");
    EXPECT_EQ(d.cx, CHECK_WIDTH_DU);
    EXPECT_EQ(d.cy, CHECK_HEIGHT_DU);
    // Every row in table order but the results, which the window makes as a list view.
    std::size_t i = 0;
    // i counts controls in the template and moves only for rows that are in it, so behind the
    // skipped row it runs behind the table's own index.
    for (const CheckRow& row : CHECK_CONTROLS) {
        if (row.kind == CheckKind::Table)
            continue;
        ASSERT_LT(i, d.items.size());
        const Item& item = d.items[i++];
        SCOPED_TRACE(row.id);
        // The cast turns a label's -1 into 0xFFFFFFFF, the form in which the 32-bit id field holds
        // it.
        EXPECT_EQ(item.id, static_cast<std::uint32_t>(row.id)) << "a label: -1";
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.w);
        const bool takesFocus = row.kind != CheckKind::Label && row.kind != CheckKind::Status;
        EXPECT_EQ((item.style & TPL_WS_TABSTOP) != 0, takesFocus);
        if (row.kind == CheckKind::CheckBox) {
            EXPECT_EQ(item.style & 0xF, TPL_BS_AUTOCHECKBOX);
        }
    }
    // The check inside the loop catches a missing control; this one catches a control that belongs
    // to no row.
    EXPECT_EQ(i, d.items.size());
    // These indexes count the template's controls, without the skipped row.
    EXPECT_EQ(d.items[18].text, u"显示32位无符号整数");
    EXPECT_EQ(d.items[19].text, u"读一次");
}

TEST(DialogTemplate, NegativeCoordinatesAndOddLengthTextsStayAligned)
{
    DlgTemplateSpec tpl{};
    tpl.style = TPL_WS_POPUP;  // no font block
    tpl.caption = "A";
    // The one-letter caption ends the header at byte 34 (30 + 2 words), so the first control needs
    // two bytes of padding and starts at 36. It takes 24 + 4 + 6 + 2 = 36 bytes with its text
    // "ab", which puts the second at 72.
    tpl.items = {{7, DlgClass::Static, TPL_WS_CHILD, 0, -3, -1, 5, 6, "ab"}, {8, DlgClass::Edit, TPL_WS_CHILD, 0, 0, 0, 1, 1, ""}};
    const auto bytes = EncodeDialogTemplate(tpl);
    const Decoded d = Decode(bytes);
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.face, u"");
    EXPECT_EQ(d.items[0].x, -3);
    EXPECT_EQ(d.items[0].y, -1);
    EXPECT_EQ(d.items[0].text, u"ab");
    EXPECT_EQ(d.items[1].id, 8u);
    EXPECT_EQ(d.items[1].offset % 4, 0u);
    // -3 as a signed 16-bit number, low byte first, at the first item's x.
    EXPECT_EQ(bytes[d.items[0].offset + 12], 0xFD);
    // Offset 12 of a control lies behind its help ID, extended style and style, four bytes each.
    // -3 is 0xFFFD, so this is its high byte.
    EXPECT_EQ(bytes[d.items[0].offset + 13], 0xFF);
}

TEST(Utf8ToUtf16, ConvertsAndReplacesMalformedBytes)
{
    struct Case {
        std::string in;
        std::u16string out;
    };
    // Each byte that cannot be decoded gives one U+FFFD and decoding goes on with the next byte,
    // so a bad sequence of three bytes gives three. For the pair, U+1F600 less 0x10000 is 0xF600:
    // its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    const Case cases[] = {
        {"", u""},
        {"COM5", u"COM5"},
        {"端口", u"端口"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // beyond the BMP: a surrogate pair
        {"a\x80z", u"a\uFFFDz"},                 // stray continuation byte
        {"\xE7\xAB", u"\uFFFD\uFFFD"},           // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong form of '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}
}  // namespace
