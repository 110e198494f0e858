#pragma once
// The window's logic on the in-memory front end, with its settings file in a
// fresh temporary folder, its port list supplied by the test and every
// message box recorded instead of shown.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "memory_controls.h"
#include "support/ini_text.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "window/kt5530_dlg.h"

struct LogicHarness {
    TempDir dir;
    MessageRecorder messages;
    MemoryControls ui;
    std::unique_ptr<CKT5530Dlg> dlg;
    BOOL initResult = FALSE;  // what OnInitDialog returned
    // What the logic's port lister and describer answer; a test may change
    // them while the window runs, as adapters come and go.
    std::vector<std::string> ports;
    std::map<std::string, std::string> portNotes;

    std::string iniPath() const { return dir.file("KT_5530.ini"); }

    // Writes the settings file (unless iniText is null), makes the logic with
    // the given ports and runs its start-up.
    CKT5530Dlg& Start(const char* iniText, std::vector<std::string> portNames = {"ttyS0"})
    {
        if (iniText)
            WriteWholeFile(iniPath(), iniText);
        ports = std::move(portNames);
        dlg = std::make_unique<CKT5530Dlg>(
            ui, iniPath(), [this] { return ports; },
            [this](const std::string& name) {
                const auto found = portNotes.find(name);
                return found == portNotes.end() ? std::string() : found->second;
            });
        initResult = dlg->OnInitDialog();
        return *dlg;
    }

    // Destroys the logic, which writes the settings file back; returns its content.
    std::string CloseAndReadIni()
    {
        dlg.reset();
        return ReadWholeFile(iniPath());
    }

    // What a control shows: a list's selected item ("" when none), an edit's text.
    std::string Shown(int id) const { return ui.GetText(id); }
    void SetEdit(int id, const std::string& text) { ui.SetText(id, text); }
    bool Select(int id, const std::string& text) { return ui.Select(id, text); }
};

