// The window in Chinese or English: every text set again from the text table,
// the form values, the open port and the block read left as they are.
#include <iterator>

#include "protocol/gateway_facts.h"
#include "window/control_ids.h"
#include "window/dlg_layout.h"
#include "window/kt5530_dlg.h"

namespace {
bool ShowsText(ControlKind kind)
{
    return kind == ControlKind::DefaultButton || kind == ControlKind::Button || kind == ControlKind::Label ||
           kind == ControlKind::GroupBox;
}

// Fills a list anew with texts, selecting the item that was selected.
template <typename Texts>
void Refill(CDlgControls& ui, int id, int count, Texts texts)
{
    const int selected = ui.GetCurSel(id);
    ui.ResetContent(id);
    for (int i = 0; i < count; ++i)
        ui.AddString(id, texts(i));
    ui.SetCurSel(id, selected);
}

// The work modes the last block offered (none before a read), by their count.
void RefillWorkModes(CDlgControls& ui)
{
    const int count = ui.GetCount(IDC_WORK_MODE);
    const auto refill = [&](const auto& modes) {
        Refill(ui, IDC_WORK_MODE, count, [&](int i) { return std::string(Text(modes[i])); });
    };
    if (count == static_cast<int>(std::size(WORK_MODES_EXTENDED)))
        refill(WORK_MODES_EXTENDED);
    else if (count == static_cast<int>(std::size(WORK_MODES_BASIC)))
        refill(WORK_MODES_BASIC);
}
}  // namespace

void CKT5530Dlg::ShowLanguage()
{
    for (const ControlRow& row : DLG_CONTROLS) {
        if (ShowsText(row.kind))
            m_ui.SetText(row.id, Text(row.id == IDC_OPEN_PORT && m_serial.m_bOpen ? TextKey::ClosePort : row.text));
        if (ItemListHasWords(row.items))
            Refill(m_ui, row.id, ItemCount(row.items), [&](int i) { return ItemText(row.items, i); });
    }
    RefillWorkModes(m_ui);
    m_ui.ShowLanguage();
    // The check window's own texts are the front end's; its table and status are made here.
    if (m_check.made)
        ShowCheckResults();
}

void CKT5530Dlg::OnSwitchLanguage()
{
    const TextLanguage next =
        ShownLanguage() == TextLanguage::Chinese ? TextLanguage::English : TextLanguage::Chinese;
    SetShownLanguage(next);
    ShowLanguage();
    // When the settings file cannot keep it, the choice holds for this run.
    StoreLanguage(m_iniFile, next);
}
