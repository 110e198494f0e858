#pragma once
// Reading a block text file (kt5530ctl write, the simulator's block file, the window's load).
#include <cstddef>
#include <cstdio>
#include <string>

#include "protocol/params_text_reasons.h"

// No block text comes near this; anything larger is refused before it is read whole.
constexpr std::size_t PARAMS_TEXT_FILE_MAX = 1024 * 1024;

enum class ParamsTextRead { Read, Unreadable, NotRegular, TooLarge };

// Reads everything of in into text. Unreadable on any read error (a folder, a
// closed standard input, an I/O error); TooLarge as soon as more than
// PARAMS_TEXT_FILE_MAX bytes have come. Unless Read, reason says why in
// language; text is only meaningful for Read.
ParamsTextRead ReadParamsTextStream(std::FILE* in, std::string& text, std::string& reason,
                                    TextLanguage language = TextLanguage::English);

// The same for a file by path. Only a regular file is read: anything else (a
// FIFO, a device) is NotRegular, found without waiting and before a byte is
// read; a folder or a file that cannot be opened is Unreadable.
ParamsTextRead ReadParamsTextFile(const std::string& path, std::string& text, std::string& reason,
                                  TextLanguage language = TextLanguage::English);
