// Arbitrary bytes as the settings file: load, store, write back, and the
// written file must read back as the list that was written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/app_message_box.h"
#include "settings/config_file.h"
#include "settings/settings_table.h"
#include "texts/utf8.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries ListEntries(const CConfigFile& file)
{
    Entries out;
    for (int i = 0; i < file.m_nCount; ++i)
        out.emplace_back(file.m_keys[i], file.m_values[i]);
    return out;
}

std::string ReadAll(const std::string& path)
{
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

const std::string& SettingsPath()
{
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kt5530-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        SetAppMessageBoxHandler([](const std::string&, unsigned) { return IDOK; });
        return pattern + "/" + SETTINGS_FILE_NAME;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = SettingsPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "input written");

    Entries written;
    SettingsEncoding encoding = SettingsEncoding::Plain;
    {
        CConfigFile file;
        IniValues values = {};
        if (ExchangeSettings(file, values, TRUE, path) != TRUE) {
            // Only a content not understood is refused here, and it stays as it was.
            Check(file.m_bNotUnderstood, "load succeeds unless the content is not understood");
            Check(file.m_nCount == 0 && file.WriteBack(), "nothing to write back");
            Check(ReadAll(path) == std::string(reinterpret_cast<const char*>(data), size), "file left alone");
            return 0;
        }
        encoding = file.m_encoding;
        Check(file.m_nCount >= 0 && file.m_nCount <= CONFIG_MAX_ENTRIES, "count in range");
        for (const auto& v : values)
            Check(std::memchr(v, '\0', SETTINGS_VALUE_SIZE - 1) != nullptr, "buffer holds at most 28 characters");
        for (int i = 0; i < file.m_nCount; ++i)
            Check(std::strlen(file.m_keys[i]) + std::strlen(file.m_values[i]) < CONFIG_MAX_TOKEN, "entry fits a token");
        // Store something different from what was loaded into the buffers.
        if (size > 0)
            SetIniValue(values[data[0] % SETTINGS_COUNT], std::to_string(size));
        ExchangeSettings(file, values, FALSE, path);
        written = ListEntries(file);
    }

    std::string expected;
    for (const auto& [key, value] : written)
        expected += key + "=" + value + "\n";
    Check(ReadAll(path) == EncodeSettingsFile(expected, encoding), "file holds the list as key=value lines");

    // A store can lengthen a line beyond what one token holds (a long key that
    // contains a table key); reading it back then keeps the first 199 characters.
    Entries readable = written;
    for (auto& [key, value] : readable) {
        if (key.size() + 1 + value.size() > CONFIG_MAX_TOKEN) {
            value.resize(CONFIG_MAX_TOKEN - 1 - key.size());
            // A text with a byte-order mark is cut between characters.
            while (encoding != SettingsEncoding::Plain && !value.empty() && !IsWholeUtf8(key + "=" + value))
                value.pop_back();
        }
    }
    CConfigFile again;
    int result = again.Open(path.c_str());
    Check(result == (written.size() == CONFIG_MAX_ENTRIES ? 1 : 2), "re-open result");
    Check(ListEntries(again) == readable, "written file reads back as the same list");
    return 0;
}
