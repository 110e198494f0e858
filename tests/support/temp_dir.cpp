#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // Portable, so that the same suites run on Windows: a random name that
    // create_directory refuses when it exists already.
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        throw std::runtime_error("no temporary folder");
    std::mt19937_64 random(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^ std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path dir = base / ("kt5530-test-" + std::to_string(random() % 1000000000000ull));
        if (fs::create_directory(dir, ec)) {
            m_path = dir.u8string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have made the folder read-only; give the owner its rights back first.
    fs::permissions(fs::u8path(m_path), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(fs::u8path(m_path), ec);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}
