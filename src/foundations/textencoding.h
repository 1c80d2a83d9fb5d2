#pragma once
// The encodings of the plain text files the program reads and writes. The
// program's own texts are UTF-8; the files come in the system's code page, as
// the tools of the phone modding scene have always written them.

// std
#include <string>
#include <string_view>

namespace pictavo {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// The bytes of a plain text file as UTF-8: as they stand when they are valid
// UTF-8, else taken in the system's code page: the ANSI code page on Windows
// (1252 on a Western system, 1251 on a Russian one), Windows-1251 elsewhere,
// the code page most such files were written in.
[[nodiscard]] std::string SystemTextToUtf8(std::string_view bytes);

// The text for a plain text file: in the ANSI code page on Windows when every
// character has a place in it, so that other programs read it as they always
// did; else, and on other systems, the UTF-8 as it stands, which loses
// nothing.
[[nodiscard]] std::string Utf8ToSystemText(std::string_view text);

#ifdef _WIN32
// UTF-8 and UTF-16, the encoding of Windows' own interfaces.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view text);
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);
#endif

} // namespace pictavo
