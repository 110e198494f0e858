#pragma once
// The file dialog of the Qt front end (CDlgControls::AskFileName).
#include <string>

#include "window/dlg_controls.h"

class QWidget;

// Qt's own dialog rather than the desktop's: the same on every desktop and
// under the offscreen platform, where a test finds it as the active modal widget.
bool AskFileNameQt(QWidget* parent, bool save, FileKind kind, const std::string& folder,
                   const std::string& suggestedName, std::string& path);
