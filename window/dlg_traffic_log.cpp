// The traffic view: every frame of this window's exchanges, from its start,
// each written down in the window's words with what the frame is, as
// kt5530ctl --trace explains them.
#include <chrono>
#include <ctime>

#include "protocol/frame_meaning.h"
#include "platform/app_message_box.h"
#include "platform/paths.h"
#include "settings/safe_replace.h"
#include "window/file_folder.h"
#include "window/kt5530_dlg.h"

namespace {
// "通讯记录_20261216_093005.txt": a new name for every save, in the order taken.
std::string SuggestedTrafficFileName()
{
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "_%Y%m%d_%H%M%S", local);
    return TextWith(TextKey::TrafficFileName, {stamp});
}

}  // namespace

void CKT5530Dlg::MoveTrafficToLog()
{
    std::vector<TracedFrame> frames = m_trafficRecorder.Take();
    if (frames.empty())
        return;
    std::vector<std::string> lines;
    lines.reserve(frames.size());
    // Lines already written keep the language they were written in.
    const FrameMeaningTexts texts = FrameMeaningTextsIn(ShownLanguage());
    for (const TracedFrame& frame : frames)
        lines.push_back(ExplainedFrameLine(m_trafficContext, frame, texts.line, texts));
    const TrafficLogChange change = AppendTrafficLines(m_trafficLog, std::move(lines));
    m_ui.UpdateTrafficView(change.dropped, change.added);
}

void CKT5530Dlg::OnShowTrafficLog()
{
    MoveTrafficToLog();
    m_ui.ShowTrafficView(TrafficLogLines(m_trafficLog));
}

void CKT5530Dlg::OnBnClickedTrafficClear()
{
    const std::size_t count = ClearTrafficLog(m_trafficLog);
    m_ui.UpdateTrafficView(count, {});
}

void CKT5530Dlg::OnBnClickedTrafficSave()
{
    const CommandScope command(*this);
    std::string path;
    if (!m_ui.AskFileName(true, FileKind::TrafficLog, m_strTrafficFolder, SuggestedTrafficFileName(), path) ||
        path.empty())
        return;
    if (!ReplaceFileContent(path, TrafficLogText(m_trafficLog, TEXT_LINE_END))) {
        AppMessageBox(Text(TextKey::MsgTrafficNotSaved) + path);
        return;
    }
    m_strTrafficFolder = FolderOfFile(path);
}
