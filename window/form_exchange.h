#pragma once
// The exchange pass over the binding table (window/form_bindings.h), on its
// own so that its rules can be tested against any CDlgControls.
#include "window/dlg_controls.h"
#include "window/dlg_form.h"

// saveAndValidate false: every form value to its control. true: every
// control to its form value, reading each edit's number and checking its
// range; false after the first failed check, which has shown its message,
// focused the edit and selected its text. Values taken before the failure
// (a number out of range included) stay in the form.
bool ExchangeForm(CDlgControls& ui, DlgForm& form, bool saveAndValidate);
