#pragma once
// The stored settings in the window's controls, and back: on their own so
// their rules can be tested against any CDlgControls.
#include "settings/settings_table.h"
#include "window/dlg_controls.h"
#include "window/dlg_form.h"

// Selects the stored list items and fills the edits from values.
void ShowSettings(CDlgControls& ui, const IniValues& values);

// The item a list shows when the stored text of setting is not among its items.
int SettingFallbackItem(int setting);

// The PC port settings as the window shows them now, into values.
void CapturePortSettings(const CDlgControls& ui, IniValues& values);

// The gateway settings (every setting after the PC port's four) from the
// controls and the form, into values.
void CaptureDeviceSettings(const CDlgControls& ui, const DlgForm& form, IniValues& values);
