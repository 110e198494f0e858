#pragma once
// A fresh folder in the system's temporary folder ($TMPDIR or /tmp; %TEMP% on
// Windows), removed with everything in it. Paths are UTF-8.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes content to path (replacing it); false on failure.
bool WriteWholeFile(const std::string& path, const std::string& content);
