#include "ctl_output.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "link/transact.h"
#include "platform/app_message_box.h"
#include "platform/console_text.h"
#include "protocol/frame_meaning.h"

namespace {
// Why standard output first failed; 0 while it has not.
int g_outputErrno = 0;
// A progress bar is drawn and its line not yet ended.
bool g_progressLineOpen = false;

void Flush(std::FILE* to)
{
    errno = 0;
    if (std::fflush(to) != 0 && to == stdout && g_outputErrno == 0)
        g_outputErrno = errno != 0 ? errno : EIO;
}
}  // namespace

void DrawProgressLine(const std::string& text)
{
    WriteConsoleText(stderr, "\r" + text);
    std::fflush(stderr);
    g_progressLineOpen = true;
}

void EndProgressLine()
{
    if (!g_progressLineOpen)
        return;
    g_progressLineOpen = false;
    WriteConsoleText(stderr, "\n");
    std::fflush(stderr);
}

void WriteStandardError(const std::string& text)
{
    EndProgressLine();
    WriteConsoleText(stderr, text);
    std::fflush(stderr);
}

void InstallConsoleMessages()
{
    SetAppMessageBoxHandler([](const std::string& text, unsigned type) {
        if (type != MB_ICONINFORMATION) {
            WriteStandardError(text + "\n");
            return IDOK;
        }
        EndProgressLine();
        WriteConsoleText(stdout, text + "\n");
        Flush(stdout);
        return IDOK;
    });
}

void InstallFrameTrace()
{
    // The direction words stay English, as scripts that read the trace know
    // them; what each frame is reads as the window says it.
    SetTransactTrace([context = FrameContext{}](FrameKind kind, const std::uint8_t* data, std::size_t n) mutable {
        const std::string line =
            ExplainedFrameLine(context, kind, std::chrono::system_clock::now(), data, n, FRAME_TRACE_WORDS);
        WriteStandardError(line + "\n");
    });
}

void WriteStandardOutput(const std::string& text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && g_outputErrno == 0)
        g_outputErrno = errno != 0 ? errno : EIO;
}

bool FinishStandardOutput()
{
    Flush(stdout);
    // The stream also remembers a failure of a write that filled its buffer.
    if (g_outputErrno == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "kt5530ctl: standard output cannot be written: %s\n",
                 g_outputErrno != 0 ? std::strerror(g_outputErrno) : "write error");
    return false;
}
