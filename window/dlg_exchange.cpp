/*
 * Moves the window's values between its controls and the form, in the direction UpdateData is
 * given, driven by the rows of FORM_BINDINGS. Saving first reads the rows in table order and then
 * runs the remaining range checks step by step. The first failure shows a message, puts the user
 * on the field and ends the pass; values stored before it stay in the form.
 */
#include <string>

#include "platform/app_message_box.h"
#include "window/decimal_text.h"
#include "window/form_bindings.h"
#include "window/form_exchange.h"
#include "window/kt5530_dlg.h"

namespace {
// The message first, then the user is put on the field to correct it.
bool Fail(CDlgControls& ui, int id, const std::string& message)
{
    AppMessageBox(message, MB_ICONEXCLAMATION);
    ui.SetFocus(id);
    ui.SelectAll(id);
    return false;
}

bool Exchange(CDlgControls& ui, const FormBinding& row, BOOL save, int& value)
{
    switch (row.kind) {
    case ExchangeKind::None: return true;
    case ExchangeKind::ListIndex:
        // A list without a selection is stored as -1 and is not refused here: range checks apply
        // to EditInt rows only.
        if (save)
            value = ui.GetCurSel(row.id);
        else
            ui.SetCurSel(row.id, value);
        return true;
    case ExchangeKind::EditInt:
        break;
    }
    if (!save) {
        // Rewriting an unchanged text would move the caret for nothing.
        const std::string text = std::to_string(value);
        if (ui.GetText(row.id) != text)
            ui.SetText(row.id, text);
        return true;
    }
    std::int32_t read = 0;
    if (!ReadEditInt(ui.GetText(row.id), read))
        return Fail(ui, row.id, Text(TextKey::MsgEnterInteger));
    // Stored only after a successful read, so a text without digits leaves the old form value. The
    // range check comes later: an out-of-range number is already in the form when it is refused.
    value = read;
    return true;
}

bool CheckRange(CDlgControls& ui, const FormBinding& row, int value)
{
    if (value >= row.min && value <= row.max)
        return true;
    return Fail(ui, row.id,
                TextWith(TextKey::MsgEnterIntegerInRange, {std::to_string(row.min), std::to_string(row.max)}));
}
}  // namespace

bool ExchangeForm(CDlgControls& ui, DlgForm& form, bool saveAndValidate)
{
    const BOOL save = saveAndValidate ? TRUE : FALSE;
    for (const FormBinding& row : FORM_BINDINGS) {
        if (row.kind == ExchangeKind::None)
            continue;
        int& value = *row.value(form);
        if (!Exchange(ui, row, save, value))
            return false;
        if (save && row.kind == ExchangeKind::EditInt && row.checkStep == CHECK_AT_READ &&
            !CheckRange(ui, row, value))
            return false;
    }
    if (!save)
        return true;
    // The step counts before the table order: if a step 2 row stands ahead of a step 1 row, the
    // step 1 row is still checked, and reported, first.
    for (int step = 1; step <= LastCheckStep(); ++step)
        for (const FormBinding& row : FORM_BINDINGS)
            if (row.kind == ExchangeKind::EditInt && row.checkStep == step &&
                !CheckRange(ui, row, *row.value(form)))
                return false;
    return true;
}

bool CKT5530Dlg::DoDataExchange(CDataExchange* pDX)
{
    // The controls are reached by ID, so there is nothing to attach before
    // the values move.
    return ExchangeForm(m_ui, m_form, pDX->m_bSaveAndValidate != FALSE);
}

BOOL CKT5530Dlg::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx{this, bSaveAndValidate};
    return DoDataExchange(&dx) ? TRUE : FALSE;
}
