/*
 * Checks whether bytes are well-formed UTF-8 and converts between UTF-8 and the system's text
 * encoding. IsValidUtf8 is the gate for SystemTextToUtf8: bytes that pass are returned unchanged,
 * others are read in the system code page on Windows and as Windows-1251 elsewhere. The way back
 * converts on Windows alone, and returns the text unchanged when the code page lacks one of its
 * characters. The Windows conversions pass through UTF-16 with Widened and Narrowed; the other
 * branch uses a table and AppendUtf8.
 */
#include "foundations/textencoding.h"

// std
#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace pictavo {

namespace {
// How many continuation bytes follow a lead byte, and the range the first of
// them must lie in to keep the sequence the shortest form of a scalar value.
struct Utf8Lead {
    int continuations;
    unsigned char firstLow;
    unsigned char firstHigh;
};

// False for a byte that cannot start a character: 0x80 to 0xBF are continuations, 0xC0 and 0xC1
// could only start overlong forms, and 0xF5 upward would exceed U+10FFFF. The narrower ranges
// refuse the same faults in the second byte: below 0xA0 after 0xE0 or below 0x90 after 0xF0 is
// overlong, above 0x9F after 0xED is a surrogate, above 0x8F after 0xF4 is too large. 0xED must be
// tested before the range 0xE1 to 0xEF that contains it.
bool ReadLead(unsigned char lead, Utf8Lead& info)
{
    if (lead < 0x80)
        info = { 0, 0, 0 };
    else if (lead >= 0xC2 && lead <= 0xDF)
        info = { 1, 0x80, 0xBF };
    else if (lead == 0xE0)
        info = { 2, 0xA0, 0xBF };
    else if (lead == 0xED)
        info = { 2, 0x80, 0x9F };
    else if (lead >= 0xE1 && lead <= 0xEF)
        info = { 2, 0x80, 0xBF };
    else if (lead == 0xF0)
        info = { 3, 0x90, 0xBF };
    else if (lead == 0xF4)
        info = { 3, 0x80, 0x8F };
    else if (lead >= 0xF1 && lead <= 0xF3)
        info = { 3, 0x80, 0xBF };
    else
        return false;
    return true;
}

#ifdef _WIN32
std::wstring Widened(std::string_view bytes, UINT codePage, DWORD flags)
{
    // Windows reports a length of 0 as an error, so empty text is answered here.
    if (bytes.empty())
        return {};
    // The first call only measures, the second fills a string of that size. Since the length is
    // passed in, no terminating null is counted.
    const int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return wide;
}

// usedDefault: set when a character had no place in the code page (not for
// CP_UTF8, which has a place for every character).
std::string Narrowed(std::wstring_view wide, UINT codePage, DWORD flags, BOOL* usedDefault)
{
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(
        codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, usedDefault);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(
        codePage, flags, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}
#else
// Windows-1251 bytes 0x80..0xFF as Unicode code points.
// clang-format off
constexpr std::uint16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    // Three bytes are the most needed, as the table's values fit in 16 bits. 0x0410 takes the
    // middle branch and gives 0xD0 0x90; 0x2116 takes the last and gives 0xE2 0x84 0x96.
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}
#endif
} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        Utf8Lead lead;
        if (!ReadLead(static_cast<unsigned char>(bytes[i]), lead))
            return false;
        const auto continuations = static_cast<std::size_t>(lead.continuations);
        // Refuses a character cut off at the end: with 0xE2 0x82 as the last two bytes, 2 <= 2
        // holds. It also keeps bytes[i + k] below within the text.
        if (bytes.size() - i <= continuations)
            return false;
        for (std::size_t k = 1; k <= continuations; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            // Only the first continuation has a range that depends on the lead byte; later ones
            // may be anything from 0x80 to 0xBF.
            const unsigned char low = k == 1 ? lead.firstLow : 0x80;
            const unsigned char high = k == 1 ? lead.firstHigh : 0xBF;
            if (byte < low || byte > high)
                return false;
        }
        i += continuations + 1;
    }
    return true;
}

#ifdef _WIN32
std::wstring WideFromUtf8(std::string_view text)
{
    return Widened(text, CP_UTF8, 0);
}

std::string Utf8FromWide(std::wstring_view wide)
{
    // The flag pointer must be null for CP_UTF8, or the Windows call fails.
    return Narrowed(wide, CP_UTF8, 0, nullptr);
}

std::string SystemTextToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Utf8FromWide(Widened(bytes, CP_ACP, 0));
}

std::string Utf8ToSystemText(std::string_view text)
{
    const UINT codePage = GetACP();
    // Text that is not UTF-8 is passed on as it is, since decoding it would damage it.
    if (codePage == CP_UTF8 || !IsValidUtf8(text))
        return std::string(text);
    // Without best-fit mapping a character the code page lacks becomes its
    // default character, and the flag tells; with it "Ł" would quietly turn
    // into "L".
    BOOL usedDefault = FALSE;
    std::string converted = Narrowed(WideFromUtf8(text), codePage, WC_NO_BEST_FIT_CHARS, &usedDefault);
    // The conversion is all or nothing: one character without a place in the code page gives back
    // the whole UTF-8 text.
    return usedDefault ? std::string(text) : converted;
}
#else
std::string SystemTextToUtf8(std::string_view bytes)
{
    // Plain ASCII leaves here too. So does text in another encoding whose bytes happen to form
    // valid UTF-8; it cannot be told apart.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    // Cyrillic letters take two bytes each in UTF-8; signs that take three may still make the
    // string grow.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x80 are the same in both encodings. Byte 0xC0 reads entry 0x40 of the
        // table, 0x0410.
        AppendUtf8(out, byte < 0x80 ? byte : kCp1251High[byte - 0x80]);
    }
    return out;
}

std::string Utf8ToSystemText(std::string_view text)
{
    // Text that SystemTextToUtf8 converted from Windows-1251 is not turned back here; it stays
    // UTF-8.
    return std::string(text);
}
#endif

} // namespace pictavo
