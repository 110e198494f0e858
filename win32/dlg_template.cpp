/*
 * Turns the layout tables and the translated texts into dialog templates in two stages. The spec
 * functions fill a plain DlgTemplateSpec with styles, window classes, positions and UTF-8 texts;
 * EncodeDialogTemplate then writes that spec out as the byte stream the dialog manager parses. The
 * small Put helpers append to one growing buffer, so the order of the calls is the binary format
 * itself. No state is kept between calls, and texts are fetched while a spec is built, so a spec
 * made earlier keeps the wording it was built with.
 */
#include "win32/dlg_template.h"

#include "window/about_layout.h"

#include "window/dlg_layout.h"
#include "window/modbus_check_view.h"
#include "window/traffic_view.h"

namespace {

// Low byte first, whatever the byte order of the machine: 0x1234 is stored as 34 12. Bits above
// the low 16 are dropped, which lets PutDword and PutShort build on it.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutDword(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// Coordinates are signed 16-bit in the template.
void PutShort(std::vector<std::uint8_t>& out, int v) { PutWord(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }

// The terminating zero word is part of the format: an empty text still takes two bytes, and
// without it the parser would read the following fields as text.
void PutString(std::vector<std::uint8_t>& out, const std::string& utf8)
{
    for (char16_t c : Utf8ToUtf16(utf8))
        PutWord(out, c);
    PutWord(out, 0);
}

// Items start on a DWORD boundary of the template.
void AlignDword(std::vector<std::uint8_t>& out)
{
    // The padding is counted from the start of the buffer, so it matches real addresses only while
    // the buffer itself starts on a 4-byte boundary. A size of 38 grows to 40; a size of 40 stays.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

std::uint32_t StyleOf(const ControlRow& row)
{
    std::uint32_t style = TPL_WS_CHILD;
    switch (row.kind) {
    // Button types are numbers in the low bits, not independent flags: 0x1 | 0xB is again 0xB. A
    // button is therefore either the default one or owner-drawn, and the default one keeps the
    // system's look.
    case ControlKind::DefaultButton: style |= TPL_BS_DEFPUSHBUTTON | TPL_WS_TABSTOP; break;
    // Drawn by the window itself, in the face and text colours of each button.
    case ControlKind::Button: style |= TPL_BS_OWNERDRAW | TPL_WS_TABSTOP; break;
    case ControlKind::Label: style |= TPL_SS_LEFT | TPL_WS_GROUP; break;
    case ControlKind::GroupBox: style |= TPL_BS_GROUPBOX; break;
    case ControlKind::List: style |= TPL_CBS_DROPDOWNLIST | TPL_WS_VSCROLL | TPL_WS_TABSTOP; break;
    case ControlKind::Edit: style |= TPL_ES_AUTOHSCROLL | TPL_WS_BORDER | TPL_WS_TABSTOP; break;
    case ControlKind::EtchedLine: style |= TPL_SS_ETCHEDHORZ; break;
    }
    // A hidden control is disabled as well as invisible, so neither the Tab key nor a mnemonic can
    // activate it.
    style |= row.hidden ? TPL_WS_DISABLED : TPL_WS_VISIBLE;
    return style;
}

// Group boxes are windows of the Button class, told apart by their style alone; labels and etched
// lines are both Static. The result must agree with StyleOf, because the low style bits mean
// different things in each class.
DlgClass ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button:
    case ControlKind::GroupBox: return DlgClass::Button;
    case ControlKind::Edit: return DlgClass::Edit;
    case ControlKind::List: return DlgClass::ComboBox;
    case ControlKind::Label:
    case ControlKind::EtchedLine: break;
    }
    return DlgClass::Static;
}

std::uint32_t ExStyleOf(ControlKind kind)
{
    // A transparent window is painted after the siblings beneath it, so the group box does not
    // cover the controls it surrounds.
    if (kind == ControlKind::GroupBox)
        return TPL_WS_EX_TRANSPARENT;
    if (kind == ControlKind::EtchedLine)
        return TPL_WS_EX_STATICEDGE;
    return 0;
}

// A companion window's frame (traffic, MODBUS check): resizable, with
// minimise and maximise boxes, in its own font; no controls yet.
DlgTemplateSpec CompanionDialogSpec(int cx, int cy, TextKey caption, int fontPoints, const char* fontFace)
{
    DlgTemplateSpec tpl{};
    // WS_VISIBLE is left out, so creating the dialog does not show it. The minimise and maximise
    // bits have the same values as WS_GROUP and WS_TABSTOP; they mean the boxes here because this
    // is no child window.
    tpl.style = TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_WS_THICKFRAME | TPL_WS_MINIMIZEBOX |
                TPL_WS_MAXIMIZEBOX | TPL_DS_SETFONT;
    tpl.cx = cx, tpl.cy = cy;
    tpl.caption = Text(caption);
    tpl.fontPoints = fontPoints;
    tpl.fontWeight = 0;
    tpl.fontCharset = 1;  // the default character set
    tpl.fontFace = fontFace;
    return tpl;
}
}  // namespace

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int len = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, which is below 0x80, and is refused.
        char32_t min = 0;
        if (b < 0x80) {
            len = 1, cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
        // fails the second test, so the loop below never reads past the text.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken lead byte
            // survives. A text ending in E2 82 gives two U+FFFD, one for each byte.
            ++i;  // resynchronise on the next byte
            continue;
        }
        // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600: the
        // upper ten bits give D83D, the lower ten DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::vector<std::uint8_t> EncodeDialogTemplate(const DlgTemplateSpec& tpl)
{
    std::vector<std::uint8_t> out;
    // DLGTEMPLATEEX: version 1 and signature 0xFFFF mark the extended form.
    PutWord(out, 1);
    PutWord(out, 0xFFFF);
    PutDword(out, 0);  // help ID
    PutDword(out, tpl.exStyle);
    // The extended form has the extended style before the style, the reverse of the plain
    // DLGTEMPLATE.
    PutDword(out, tpl.style);
    // The parser reads exactly this many items, so the loop below must write one for each entry.
    PutWord(out, static_cast<std::uint32_t>(tpl.items.size()));
    PutShort(out, tpl.x);
    PutShort(out, tpl.y);
    PutShort(out, tpl.cx);
    PutShort(out, tpl.cy);
    PutWord(out, 0);  // no menu
    PutWord(out, 0);  // the system's dialog class
    PutString(out, tpl.caption);
    // The same style bit tells the dialog manager whether a font block follows. Writing the block
    // without the bit, or the reverse, would shift everything after it.
    if (tpl.style & TPL_DS_SETFONT) {
        PutWord(out, static_cast<std::uint32_t>(tpl.fontPoints));
        PutWord(out, static_cast<std::uint32_t>(tpl.fontWeight));
        out.push_back(tpl.fontItalic ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(tpl.fontCharset));
        PutString(out, tpl.fontFace);
    }
    for (const DlgItemSpec& item : tpl.items) {
        // DLGITEMTEMPLATEEX
        AlignDword(out);
        PutDword(out, 0);  // help ID
        PutDword(out, item.exStyle);
        PutDword(out, item.style);
        PutShort(out, item.x);
        PutShort(out, item.y);
        PutShort(out, item.cx);
        PutShort(out, item.cy);
        PutDword(out, static_cast<std::uint32_t>(item.id));  // -1 is 0xFFFFFFFF
        // 0xFFFF announces that a class atom follows instead of a class name; the resource ordinal
        // below is marked in the same way.
        PutWord(out, 0xFFFF);
        PutWord(out, static_cast<std::uint16_t>(item.windowClass));
        if (item.textResource != 0) {
            PutWord(out, 0xFFFF);
            PutWord(out, static_cast<std::uint32_t>(item.textResource));
        } else {
            PutString(out, item.text);
        }
        // With the text "Yes" an item takes 24 bytes of fixed fields, 4 for the class, 8 for the
        // text and 2 here: 38, so the next item starts 2 padding bytes later.
        PutWord(out, 0);  // no creation data
    }
    AlignDword(out);
    return out;
}

DlgTemplateSpec ConfigDialogSpec()
{
    DlgTemplateSpec tpl{};
    tpl.style = TPL_WS_POPUP | TPL_WS_VISIBLE | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_WS_MINIMIZEBOX | TPL_WS_THICKFRAME | TPL_DS_SETFONT;
    tpl.exStyle = TPL_WS_EX_APPWINDOW;
    tpl.x = 0, tpl.y = 0, tpl.cx = DLG_WIDTH_DU, tpl.cy = DLG_HEIGHT_DU;
    tpl.caption = Text(TextKey::DlgCaption);
    tpl.fontPoints = DLG_FONT_POINTS;
    tpl.fontWeight = 400;
    tpl.fontItalic = false;
    tpl.fontCharset = 0;
    tpl.fontFace = DLG_FONT_FACE;
    // Items keep the order of the table, which is also the order in which the Tab key visits the
    // controls.
    for (const ControlRow& row : DLG_CONTROLS)
        tpl.items.push_back(
            {row.id, ClassOf(row.kind), StyleOf(row), ExStyleOf(row.kind), row.x, row.y, row.w, row.h, Text(row.text)});
    return tpl;
}

DlgTemplateSpec AboutDialogSpec(int iconResource)
{
    DlgTemplateSpec tpl{};
    tpl.style = TPL_WS_POPUP | TPL_WS_CAPTION | TPL_WS_SYSMENU | TPL_DS_MODALFRAME | TPL_DS_SETFONT;
    tpl.cx = ABOUT_WIDTH_DU, tpl.cy = ABOUT_HEIGHT_DU;
    tpl.caption = Text(TextKey::AboutCaption);
    tpl.fontPoints = ABOUT_FONT_POINTS;
    tpl.fontWeight = 0;
    tpl.fontCharset = 1;  // the default character set
    tpl.fontFace = ABOUT_FONT_FACE;
    const std::uint32_t child = TPL_WS_CHILD | TPL_WS_VISIBLE;
    const std::uint32_t text = child | TPL_SS_LEFT | TPL_WS_GROUP;
    const AboutRow& i = ABOUT_ICON;
    const AboutRow& v = ABOUT_VERSION;
    const AboutRow& n = ABOUT_NOTICE;
    const AboutRow& k = ABOUT_OK;
    // Static items take the id -1, as nothing looks them up; the button's 1 is IDOK. The icon's
    // last value is its resource ordinal, which the encoder writes in place of the text unless it
    // is 0.
    tpl.items = {
        {-1, DlgClass::Static, child | TPL_SS_ICON, 0, i.x, i.y, i.w, i.h, Text(i.text), iconResource},
        // An ampersand in the version line is shown as it is.
        {-1, DlgClass::Static, text | TPL_SS_NOPREFIX, 0, v.x, v.y, v.w, v.h, Text(v.text)},
        {-1, DlgClass::Static, text, 0, n.x, n.y, n.w, n.h, Text(n.text)},
        {1, DlgClass::Button, child | TPL_BS_DEFPUSHBUTTON | TPL_WS_GROUP | TPL_WS_TABSTOP, 0, k.x, k.y, k.w, k.h, Text(k.text)},
    };
    return tpl;
}

DlgTemplateSpec TrafficDialogSpec()
{
    DlgTemplateSpec tpl = CompanionDialogSpec(TRAFFIC_WIDTH_DU, TRAFFIC_HEIGHT_DU, TextKey::TrafficCaption, TRAFFIC_FONT_POINTS, TRAFFIC_FONT_FACE);
    const std::uint32_t child = TPL_WS_CHILD | TPL_WS_VISIBLE | TPL_WS_TABSTOP;
    for (const TrafficRow& row : TRAFFIC_CONTROLS) {
        if (row.id == IDC_TRAFFIC_LIST)
            // Lines wider than the list scroll sideways; the list fills its
            // place exactly, whatever the line height.
            tpl.items.push_back({row.id, DlgClass::ListBox,
                                 child | TPL_WS_BORDER | TPL_WS_VSCROLL | TPL_WS_HSCROLL | TPL_LBS_NOINTEGRALHEIGHT, 0,
                                 row.x, row.y, row.w, row.h, Text(row.text)});
        else
            tpl.items.push_back({row.id, DlgClass::Button, child | TPL_BS_PUSHBUTTON, 0, row.x, row.y, row.w, row.h,
                                 Text(row.text)});
    }
    return tpl;
}

DlgTemplateSpec ModbusCheckDialogSpec()
{
    DlgTemplateSpec tpl = CompanionDialogSpec(CHECK_WIDTH_DU, CHECK_HEIGHT_DU, TextKey::CheckCaption, CHECK_FONT_POINTS, CHECK_FONT_FACE);
    const std::uint32_t child = TPL_WS_CHILD | TPL_WS_VISIBLE;
    for (const CheckRow& row : CHECK_CONTROLS) {
        const std::string text = Text(row.text);
        switch (row.kind) {
        // NOPREFIX shows an ampersand in these texts as it is instead of underlining the next
        // letter.
        case CheckKind::Label:
        case CheckKind::Status:
            tpl.items.push_back({row.id, DlgClass::Static, child | TPL_SS_LEFT | TPL_SS_NOPREFIX | TPL_WS_GROUP, 0,
                                 row.x, row.y, row.w, row.h, text});
            break;
        case CheckKind::List:
            // For a drop-down list the height covers the opened list too, not just the closed
            // field. The list and the edit field start empty, so the row's text is not used for
            // them.
            tpl.items.push_back({row.id, DlgClass::ComboBox,
                                 child | TPL_CBS_DROPDOWNLIST | TPL_WS_VSCROLL | TPL_WS_TABSTOP, 0, row.x, row.y,
                                 row.w, row.h, ""});
            break;
        case CheckKind::Edit:
            tpl.items.push_back({row.id, DlgClass::Edit, child | TPL_ES_AUTOHSCROLL | TPL_WS_BORDER | TPL_WS_TABSTOP,
                                 0, row.x, row.y, row.w, row.h, ""});
            break;
        case CheckKind::CheckBox:
            tpl.items.push_back({row.id, DlgClass::Button, child | TPL_BS_AUTOCHECKBOX | TPL_WS_TABSTOP, 0, row.x,
                                 row.y, row.w, row.h, text});
            break;
        case CheckKind::Button:
            tpl.items.push_back({row.id, DlgClass::Button, child | TPL_BS_PUSHBUTTON | TPL_WS_TABSTOP, 0, row.x, row.y,
                                 row.w, row.h, text});
            break;
        case CheckKind::Table:
            break;  // made by the window
        }
    }
    return tpl;
}
