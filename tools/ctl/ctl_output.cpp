#include "ctl_output.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "link/transact.h"
#include "platform/app_message_box.h"
#include "platform/console_text.h"

namespace {
// Why standard output first failed; 0 while it has not.
int g_outputErrno = 0;

void Flush(std::FILE* to)
{
    errno = 0;
    if (std::fflush(to) != 0 && to == stdout && g_outputErrno == 0)
        g_outputErrno = errno != 0 ? errno : EIO;
}
}  // namespace

void InstallConsoleMessages()
{
    SetAppMessageBoxHandler([](const std::string& text, unsigned type) {
        std::FILE* to = type == MB_ICONINFORMATION ? stdout : stderr;
        WriteConsoleText(to, text + "\n");
        Flush(to);
    });
}

void InstallFrameTrace()
{
    SetTransactTrace([](bool sent, const std::uint8_t* data, std::size_t n) {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t secs = system_clock::to_time_t(now);
        long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&secs));
        std::string line = std::string(stamp) + "." + (ms < 100 ? (ms < 10 ? "00" : "0") : "") +
                           std::to_string(ms) + (sent ? " sent" : " received") + " " +
                           std::to_string(n) + " bytes:";
        static const char HEX[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < n; ++i) {
            line += ' ';
            line += HEX[data[i] >> 4];
            line += HEX[data[i] & 0x0F];
        }
        std::fprintf(stderr, "%s\n", line.c_str());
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
