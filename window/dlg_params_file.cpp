// Keeping a configuration in a file and taking it back: the same record of
// field=value lines and notes that kt5530ctl read prints and kt5530ctl write takes.
#include <string>
#include <vector>

#include "platform/app_message_box.h"
#include "platform/paths.h"
#include "platform/wall_clock.h"
#include "protocol/params_record.h"
#include "protocol/params_text.h"
#include "protocol/params_text_file.h"
#include "protocol/write_block.h"
#include "protocol/write_checks.h"
#include "settings/params_folder.h"
#include "settings/safe_replace.h"
#include "window/file_folder.h"
#include "window/form_mapping.h"
#include "window/kt5530_dlg.h"

namespace {

// The text as this platform's text files end their lines, as kt5530ctl read
// prints it through its standard output.
std::string WithLineEnds(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += TEXT_LINE_END;
        else
            out += c;
    }
    return out;
}

// Reads a block text file as kt5530ctl write does; false after telling why.
bool ReadParamsFile(const std::string& path, std::vector<ParamsTextSetting>& settings)
{
    std::string text, reason;
    if (ReadParamsTextFile(path, text, reason, ShownLanguage()) != ParamsTextRead::Read) {
        AppMessageBox(Text(TextKey::MsgParamsFileUnreadable) + path + "\n" + reason);
        return false;
    }
    std::string error;
    if (!ParseDeviceParamsText(text, settings, error, ShownLanguage())) {
        AppMessageBox(Text(TextKey::MsgParamsFileRefused) + path + "\n" + error);
        return false;
    }
    return true;
}
}  // namespace

std::string CKT5530Dlg::ParamsFileFolder() const
{
    return m_strParamsFolder.empty() ? LoadParamsFolder(m_iniFile) : m_strParamsFolder;
}

void CKT5530Dlg::RememberParamsFileFolder(const std::string& path)
{
    const std::string folder = FolderOfFile(path);
    if (folder.empty())
        return;
    m_strParamsFolder = folder;
    // When the settings file cannot keep it, it is remembered for this run only.
    StoreParamsFolder(m_iniFile, folder);
}

void CKT5530Dlg::OnSaveParamsToFile()
{
    const CommandScope command(*this);
    // The menu offers the command only after a read; the write's own answer otherwise.
    if (!m_bParamsRead) {
        AppMessageBox(Text(TextKey::MsgReadParamsFirst));
        return;
    }
    // What would be written, checked as a write checks it, before a name is asked for.
    if (!UpdateData(TRUE))
        return;
    DeviceParams block = PrepareWriteBlock(m_readParams, FormToBlock(m_form, m_ui));
    if (const char* refusal = WriteRangeRefusal(block)) {
        AppMessageBox(refusal);
        return;
    }
    SealDeviceParams(block);

    std::string path;
    if (!m_ui.AskFileName(true, FileKind::Params, ParamsFileFolder(), Text(TextKey::ParamsFileSuggestedName), path))
        return;
    RememberParamsFileFolder(path);
    // The settings the gateway answered at: the PC port lists stay as they
    // were while the port is open, and a read needs it open.
    const ParamsRecordLine line{m_strPortName, m_serial.m_dwBaudRate, m_form.m_nPcParity, m_form.m_nPcStopBits,
                                m_serial.m_nAddress};
    const std::string record = FormatParamsRecord(block, line, RecordTimeText(WallClockNow()), ShownLanguage());
    if (!ReplaceFileContent(path, WithLineEnds(record))) {
        AppMessageBox(Text(TextKey::MsgParamsFileNotSaved) + path);
        return;
    }
    AppMessageBox(TextWith(TextKey::MsgParamsFileSaved, {path}), MB_ICONINFORMATION);
}

void CKT5530Dlg::OnLoadParamsFromFile()
{
    const CommandScope command(*this);
    if (!m_bParamsRead) {
        AppMessageBox(Text(TextKey::MsgReadParamsFirst));
        return;
    }
    // Showing a block pushes the whole form into the controls: take what the
    // user changed outside the block first, as a read does.
    if (!UpdateData(TRUE))
        return;
    std::string path;
    if (!m_ui.AskFileName(false, FileKind::Params, ParamsFileFolder(), "", path))
        return;
    RememberParamsFileFolder(path);
    std::vector<ParamsTextSetting> settings;
    if (!ReadParamsFile(path, settings))
        return;

    // As kt5530ctl write takes a file: fields it lacks keep the block read;
    // the gateway's own fields and the reserved ones are the gateway's.
    DeviceParams loaded = m_readParams;
    ApplyDeviceParamsText(settings, loaded);
    BlockToForm(PrepareWriteBlock(m_readParams, loaded), m_form, m_ui);
    UpdateData(FALSE);
    // The form now differs from the gateway until the user writes it.
    AppMessageBox(TextWith(TextKey::MsgParamsFileLoaded, {path, Text(TextKey::Write)}), MB_ICONINFORMATION);
}
