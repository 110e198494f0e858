#pragma once
// Between a parameter block and the form: what each list index and number
// means in the gateway's terms.
#include "protocol/device_params.h"
#include "window/dlg_controls.h"
#include "window/dlg_form.h"

// Sets the form values from block, and the two baud-rate lists and the
// work-mode list, which have no form values, directly. The caller then runs
// the exchange toward the controls.
void BlockToForm(const DeviceParams& block, DlgForm& form, CDlgControls& ui);

// The block the form describes (before PrepareWriteBlock): every field of
// the form; the gateway's own fields, the reserved ones and the CRC are 0.
DeviceParams FormToBlock(const DlgForm& form, const CDlgControls& ui);
