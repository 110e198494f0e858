#pragma once
// Reading a block text file (kt5530ctl write, the simulator's block file).
#include <cstddef>
#include <cstdio>
#include <string>

// No block text comes near this; anything larger is refused before it is read whole.
constexpr std::size_t PARAMS_TEXT_FILE_MAX = 1024 * 1024;

enum class ParamsTextRead { Read, Unreadable, TooLarge };

// Reads everything of in into text. Unreadable on any read error (a folder, a
// closed standard input, an I/O error), with reason saying why; TooLarge as
// soon as more than PARAMS_TEXT_FILE_MAX bytes have come. text is only
// meaningful for Read.
ParamsTextRead ReadParamsTextStream(std::FILE* in, std::string& text, std::string& reason);

// The same for a file by path; a file that cannot be opened is Unreadable.
ParamsTextRead ReadParamsTextFile(const std::string& path, std::string& text, std::string& reason);

// The refusal of a TooLarge file, for messages.
constexpr const char PARAMS_TEXT_TOO_LARGE[] = "larger than 1 MiB, not a block text";
