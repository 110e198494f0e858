#pragma once
// The real configuration window (the Qt front end with its logic),
// offscreen, with its settings file in a fresh temporary folder, its port
// list supplied by the test and every message box recorded instead of shown.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "offscreen.h"
#include "support/ini_text.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "qt/kt5530_wnd.h"

// The one application object of the test program (offscreen.h).
inline QApplication& TestApp() { return EnsureQtApp(); }

inline QPushButton& Button(CKT5530Wnd& dlg, int id) { return *static_cast<QPushButton*>(dlg.GetDlgItem(id)); }

struct WindowHarness {
    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CKT5530Wnd> dlg;
    // What the window's port lister and describer answer (a test may change
    // them while the window runs), and the device folders it watches (none
    // unless a test sets some).
    std::vector<std::string> ports;
    std::map<std::string, std::string> portNotes;
    QStringList deviceFolders;

    std::string iniPath() const { return dir.file("KT_5530.ini"); }

    // Writes the settings file (unless iniText is null), builds the window with
    // the given ports and runs its start-up by showing it.
    CKT5530Wnd& Start(const char* iniText, std::vector<std::string> portNames = {"ttyS0"})
    {
        TestApp();
        if (iniText)
            WriteWholeFile(iniPath(), iniText);
        ports = std::move(portNames);
        dlg = std::make_unique<CKT5530Wnd>(
            iniPath(), [this] { return ports; },
            [this](const std::string& name) {
                const auto found = portNotes.find(name);
                return found == portNotes.end() ? std::string() : found->second;
            },
            deviceFolders);
        dlg->show();
        return *dlg;
    }

    // Destroys the window, which writes the settings file back; returns its content.
    std::string CloseAndReadIni()
    {
        dlg.reset();
        return ReadWholeFile(iniPath());
    }

    // Triggers the window-menu entry with this text as a right click offers
    // it; false when there is none or it is greyed.
    bool TriggerMenuEntry(const char* text) const
    {
        QMenu* menu = dlg->GetSystemMenu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text) && action->isEnabled()) {
                action->trigger();
                return true;
            }
        return false;
    }

    QComboBox& List(int id) const { return *dlg->GetComboBox(id); }
    QLineEdit& Edit(int id) const { return *dlg->GetEdit(id); }

    // What a control shows: a list's selected item ("" when none), an edit's text.
    QString Shown(int id) const
    {
        if (QComboBox* list = dlg->GetComboBox(id))
            return list->currentText();
        return dlg->GetEdit(id)->text();
    }
    std::string Shown8(int id) const { return Shown(id).toStdString(); }

    void SetEdit(int id, const char* text) { Edit(id).setText(QString::fromUtf8(text)); }
    // Selects the item with this text; the test fails if there is none.
    bool Select(int id, const char* text)
    {
        const int index = List(id).findText(QString::fromUtf8(text));
        List(id).setCurrentIndex(index);
        return index >= 0;
    }
};

