#pragma once
// In-memory dialog templates (the extended DLGTEMPLATEEX form) for the
// Windows dialog manager, encoded byte by byte so that the same code runs and
// is tested on any platform. The configuration window's template comes from
// the layout table (window/dlg_layout.h), so there is no second copy of it.
#include <cstdint>
#include <string>
#include <vector>

// Window and control styles, with the values Windows gives them. Our own
// names, so that this header and <windows.h> can meet in one file.
constexpr std::uint32_t TPL_WS_POPUP = 0x80000000;
constexpr std::uint32_t TPL_WS_CHILD = 0x40000000;
constexpr std::uint32_t TPL_WS_VISIBLE = 0x10000000;
constexpr std::uint32_t TPL_WS_DISABLED = 0x08000000;
constexpr std::uint32_t TPL_WS_CAPTION = 0x00C00000;
constexpr std::uint32_t TPL_WS_BORDER = 0x00800000;
constexpr std::uint32_t TPL_WS_VSCROLL = 0x00200000;
constexpr std::uint32_t TPL_WS_HSCROLL = 0x00100000;
constexpr std::uint32_t TPL_WS_SYSMENU = 0x00080000;
constexpr std::uint32_t TPL_WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t TPL_WS_GROUP = 0x00020000;
constexpr std::uint32_t TPL_WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t TPL_WS_TABSTOP = 0x00010000;
constexpr std::uint32_t TPL_WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t TPL_DS_SETFONT = 0x40;
constexpr std::uint32_t TPL_DS_MODALFRAME = 0x80;
constexpr std::uint32_t TPL_BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t TPL_BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t TPL_BS_AUTOCHECKBOX = 0x3;
constexpr std::uint32_t TPL_BS_GROUPBOX = 0x7;
constexpr std::uint32_t TPL_BS_OWNERDRAW = 0xB;
constexpr std::uint32_t TPL_SS_LEFT = 0x0;
constexpr std::uint32_t TPL_SS_ICON = 0x3;
constexpr std::uint32_t TPL_SS_ETCHEDHORZ = 0x10;
constexpr std::uint32_t TPL_SS_NOPREFIX = 0x80;
constexpr std::uint32_t TPL_CBS_DROPDOWNLIST = 0x3;
constexpr std::uint32_t TPL_ES_AUTOHSCROLL = 0x80;
constexpr std::uint32_t TPL_LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr std::uint32_t TPL_WS_EX_TRANSPARENT = 0x00000020;
constexpr std::uint32_t TPL_WS_EX_STATICEDGE = 0x00020000;
constexpr std::uint32_t TPL_WS_EX_APPWINDOW = 0x00040000;

// Predefined window classes, by the atoms a template names them with.
enum class DlgClass : std::uint16_t { Button = 0x0080, Edit = 0x0081, Static = 0x0082, ListBox = 0x0083, ComboBox = 0x0085 };

struct DlgItemSpec {
    int id;
    DlgClass windowClass;
    std::uint32_t style;
    std::uint32_t exStyle;
    int x, y, cx, cy;  // dialog units
    std::string text;  // UTF-8; ignored when textResource is set
    int textResource = 0;  // a resource ordinal as the text (an icon for TPL_SS_ICON)
};

struct DlgTemplateSpec {
    std::uint32_t style;
    std::uint32_t exStyle;
    int x, y, cx, cy;
    std::string caption;  // UTF-8
    int fontPoints;
    int fontWeight;
    bool fontItalic;
    int fontCharset;
    std::string fontFace;  // UTF-8
    std::vector<DlgItemSpec> items;
};

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// The template's bytes, DWORD-aligned as the dialog manager reads them.
// Pass its data() (stored at an address aligned to 4 bytes, as a vector's is)
// to CreateDialogIndirectParamW or DialogBoxIndirectParamW.
std::vector<std::uint8_t> EncodeDialogTemplate(const DlgTemplateSpec& tpl);

// Template 102, the configuration window, from the layout table.
DlgTemplateSpec ConfigDialogSpec();
// Template 100, the About box; iconResource is the application icon.
DlgTemplateSpec AboutDialogSpec(int iconResource);
// The traffic window (window/traffic_view.h): a sizeable, modeless dialog
// with its list of lines and two buttons; not visible until shown.
DlgTemplateSpec TrafficDialogSpec();
// The MODBUS check window (window/modbus_check_view.h): a sizeable, modeless
// dialog with its fields and buttons; the results table is a list view the
// window makes itself at the table's place (a template names only the
// predefined classes by atom). Not visible until shown.
DlgTemplateSpec ModbusCheckDialogSpec();
