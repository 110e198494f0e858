/*
 * Carries the stored settings into the window's controls and back, driven by one table that ties
 * each setting to a control, a way to show it and a way to capture it. ShowSettings walks the
 * whole table, while capturing is split into the PC port rows and the rest, so that one half can
 * be captured without changing the other's values. The CKT5530Dlg methods apply these functions to
 * the dialog's own controls, form and m_iniValues; a save captures first and then hands the values
 * to ::ExchangeSettings. Compile-time checks hold the table to the order and bindings the
 * functions rely on.
 */
#include <string>

#include "window/control_ids.h"
#include "window/decimal_text.h"
#include "window/form_bindings.h"
#include "window/kt5530_dlg.h"
#include "window/settings_view.h"

namespace {
enum class ShowWay {
    ByText,       // the item with that text, ignoring case; else the fallback item
    EditText,     // the text as it is
    ByNumber,     // the item with that index, unchecked
    HartAddr,     // n <= 15: item n + 1, else item 0 ("禁用")
    HartDataSel,  // n > 1: item 1, else item n
};
enum class CaptureWay {
    Text,           // the control's text
    FormNumber,     // the form value bound to the edit
    SelectedIndex,  // the list's selected index
    HartAddr,       // 255 for "禁用" (index 0), else the index - 1
};

// One row per setting; the control is a row of the form's binding table.
struct SettingControl {
    int setting;
    int controlId;
    ShowWay show;
    // List item to select when the stored text matches none; ShowSettings reads it for ByText rows
    // only.
    int fallback;
    CaptureWay capture;
};

// A row's position must equal its setting number, because SettingFallbackItem and both capture
// loops index the table directly.
constexpr SettingControl SETTING_CONTROLS[SETTINGS_COUNT] = {
    {INI_PC_COM, IDC_PORT, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_PC_BAUD, IDC_PC_BAUD, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_PC_PARITY, IDC_PC_PARITY, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_PC_STOPBITS, IDC_PC_STOPBITS, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_PC_ADDR, IDC_DEVICE_ADDR, ShowWay::EditText, 0, CaptureWay::FormNumber},
    {INI_RS485_BAUD, IDC_RS485_BAUD, ShowWay::ByText, 4, CaptureWay::Text},
    {INI_RS485_PARITY, IDC_RS485_PARITY, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_RS485_STOPBITS, IDC_RS485_STOPBITS, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_RS485_ADDR, IDC_RS485_ADDR, ShowWay::EditText, 0, CaptureWay::Text},
    {INI_RS232_BAUD, IDC_RS232_BAUD, ShowWay::ByText, 4, CaptureWay::Text},
    {INI_RS232_PARITY, IDC_RS232_PARITY, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_RS232_STOPBITS, IDC_RS232_STOPBITS, ShowWay::ByText, 0, CaptureWay::Text},
    {INI_RS232_ADDR, IDC_RS232_ADDR, ShowWay::EditText, 0, CaptureWay::Text},
    {INI_HART_ADDR1 + 0, IDC_HART_ADDR1 + 0, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 1, IDC_HART_ADDR1 + 1, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 2, IDC_HART_ADDR1 + 2, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 3, IDC_HART_ADDR1 + 3, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 4, IDC_HART_ADDR1 + 4, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 5, IDC_HART_ADDR1 + 5, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 6, IDC_HART_ADDR1 + 6, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_ADDR1 + 7, IDC_HART_ADDR1 + 7, ShowWay::HartAddr, 0, CaptureWay::HartAddr},
    {INI_HART_DATASEL1 + 0, IDC_HART_DATASEL1 + 0, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 1, IDC_HART_DATASEL1 + 1, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 2, IDC_HART_DATASEL1 + 2, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 3, IDC_HART_DATASEL1 + 3, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 4, IDC_HART_DATASEL1 + 4, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 5, IDC_HART_DATASEL1 + 5, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 6, IDC_HART_DATASEL1 + 6, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_DATASEL1 + 7, IDC_HART_DATASEL1 + 7, ShowWay::HartDataSel, 0, CaptureWay::SelectedIndex},
    {INI_HART_INTERVAL, IDC_HART_INTERVAL, ShowWay::EditText, 0, CaptureWay::FormNumber},
    {INI_HART_MASTER, IDC_HART_MASTER, ShowWay::ByNumber, 0, CaptureWay::SelectedIndex},
    {INI_HART_PREAMBLES, IDC_PREAMBLES, ShowWay::ByText, 1, CaptureWay::Text},
    {INI_DATA_ON_HART_ERROR, IDC_HART_ERROR, ShowWay::ByNumber, 0, CaptureWay::SelectedIndex},
    {INI_FLOAT_FORMAT, IDC_FLOAT_FORMAT, ShowWay::ByNumber, 0, CaptureWay::SelectedIndex},
};

// Also catches a forgotten row: the array's size is fixed, so the missing entry at the end is
// zero-filled and its setting 0 no longer matches its position.
constexpr bool RowsInSettingsOrder()
{
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        if (SETTING_CONTROLS[i].setting != i)
            return false;
    return true;
}
static_assert(RowsInSettingsOrder(), "one row per setting, in the order of the settings table");

constexpr bool ControlsAreFormRows()
{
    for (const SettingControl& row : SETTING_CONTROLS) {
        // A negative index means the control has no binding. FormNumber rows must also be bound as
        // EditInt, since CaptureDeviceSettings dereferences the bound value and writes it as a
        // number, without checking again.
        const int binding = FindFormBinding(row.controlId);
        if (binding < 0 || (row.capture == CaptureWay::FormNumber && FORM_BINDINGS[binding].kind != ExchangeKind::EditInt))
            return false;
    }
    return true;
}
static_assert(ControlsAreFormRows(), "every setting shows in a control of the form's binding table");

// The four PC port settings come first in the table.
constexpr int PORT_SETTINGS_END = INI_PC_ADDR;

// The settings file holds 8-bit text; a text too long for its buffer is cut
// before a whole character rather than inside one.
std::string FitSettingText(std::string bytes)
{
    std::size_t keep = SETTINGS_VALUE_SIZE - 1;
    if (bytes.size() > keep) {
        // bytes[keep] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), cutting here would split a character, so the cut moves back to that
        // character's first byte. With keep at 4 and "abc" followed by a two-byte character,
        // bytes[4] is its second byte; keep becomes 3 and "abc" remains.
        while (keep > 0 && (static_cast<unsigned char>(bytes[keep]) & 0xC0) == 0x80)
            --keep;
        bytes.resize(keep);
    }
    return bytes;
}
}  // namespace

BOOL CKT5530Dlg::ExchangeSettings(BOOL bLoad)
{
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function.
    return ::ExchangeSettings(m_iniFile, m_iniValues, bLoad, m_strSettingsPath);
}

int SettingFallbackItem(int setting) { return SETTING_CONTROLS[setting].fallback; }

void ShowSettings(CDlgControls& ui, const IniValues& values)
{
    for (const SettingControl& row : SETTING_CONTROLS) {
        const std::string stored = values[row.setting];
        const int id = row.controlId;
        const std::int32_t n = LeadingIntOrZero(stored);
        switch (row.show) {
        case ShowWay::EditText: ui.SetText(id, stored); break;
        case ShowWay::ByText: {
            const int found = ui.FindStringExact(id, stored);
            // A negative result means the text was not found. An unknown RS485 baud rate then
            // selects item 4, an unknown parity item 0.
            ui.SetCurSel(id, found >= 0 ? found : row.fallback);
            break;
        }
        case ShowWay::ByNumber: ui.SetCurSel(id, n); break;
        // Addresses sit one item below their number because item 0 is taken: "3" selects item 4,
        // "15" item 16 and "255" item 0. CaptureDeviceSettings reverses this shift, so the two
        // must change together.
        case ShowWay::HartAddr: ui.SetCurSel(id, n <= 15 ? n + 1 : 0); break;
        // Larger numbers end on the second item: 0 and 1 select themselves, 5 selects 1.
        case ShowWay::HartDataSel: ui.SetCurSel(id, n > 1 ? 1 : n); break;
        }
    }
}

void CapturePortSettings(const CDlgControls& ui, IniValues& values)
{
    // Stops before INI_PC_ADDR, so the device address and the gateway entries in values keep what
    // they held.
    for (int i = 0; i < PORT_SETTINGS_END; ++i) {
        const SettingControl& row = SETTING_CONTROLS[i];
        SetIniValue(values[row.setting], FitSettingText(ui.GetText(row.controlId)));
    }
}

void CaptureDeviceSettings(const CDlgControls& ui, const DlgForm& form, IniValues& values)
{
    // Starts where CapturePortSettings stops, so the two loops together cover each setting exactly
    // once.
    for (int i = PORT_SETTINGS_END; i < SETTINGS_COUNT; ++i) {
        const SettingControl& row = SETTING_CONTROLS[i];
        const int id = row.controlId;
        std::string text;
        switch (row.capture) {
        case CaptureWay::Text: text = ui.GetText(id); break;
        case CaptureWay::FormNumber: {
            // The binding gives a changeable value; a copy keeps the form as it is.
            DlgForm copy = form;
            // The number comes from the form, not from the edit's text, so the form must already
            // hold what is to be saved. The static_assert on the table makes both the index and
            // the dereference valid here.
            text = std::to_string(*FORM_BINDINGS[FindFormBinding(id)].value(copy));
            break;
        }
        case CaptureWay::SelectedIndex: text = std::to_string(ui.GetCurSel(id)); break;
        case CaptureWay::HartAddr: {
            const int selected = ui.GetCurSel(id);
            // Item 4 is written as "3" and item 0 as "255", which ShowSettings turns back into the
            // same items.
            text = std::to_string(selected == 0 ? 255 : selected - 1);
            break;
        }
        }
        SetIniValue(values[row.setting], FitSettingText(text));
    }
}

void CKT5530Dlg::ShowStoredSettings() { ShowSettings(m_ui, m_iniValues); }

void CKT5530Dlg::SavePortSettings()
{
    // Capturing has to come first, as ExchangeSettings works on m_iniValues and not on the
    // controls. FALSE is its saving direction.
    CapturePortSettings(m_ui, m_iniValues);
    ExchangeSettings(FALSE);
}

void CKT5530Dlg::SaveDeviceSettings()
{
    // Reads both m_ui and m_form, since the rows captured as FormNumber take their value from the
    // form.
    CaptureDeviceSettings(m_ui, m_form, m_iniValues);
    ExchangeSettings(FALSE);
}
