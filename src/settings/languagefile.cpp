#include "settings/languagefile.h"

// std
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "foundations/fsactions.h"

namespace pictavo {

namespace {
// Windows-1251 bytes 0x80..0xFF as Unicode code points.
constexpr std::uint16_t kCp1251High[128] = {
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0xFFFD,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    // 0xC0..0xFF: А..я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int continuation = 0;
        if (lead < 0x80)
            continuation = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            continuation = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            continuation = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            continuation = 3;
        else
            return false;
        if (i + static_cast<std::size_t>(continuation) >= bytes.size())
            return false;
        for (int k = 1; k <= continuation; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(continuation) + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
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

std::string Cp1251ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte < 0x80 ? byte : kCp1251High[byte - 0x80]);
    }
    return out;
}

bool StartsWith(const std::string& line, const char* key)
{
    return line.compare(0, std::char_traits<char>::length(key), key) == 0;
}

std::string AllWord(const Catalogue& catalogue)
{
    return " (" + catalogue.text("str_all") + ")";
}

void ApplyCaption(const std::string& key, const std::string& value, const std::string& languageName,
    const Catalogue& catalogue, Controls& controls)
{
    struct Plain {
        const char* key;
        const char* controls[2];
    };
    static constexpr Plain kPlain[] = {
        { "cap_FFinfo", { "FFinfo", nullptr } },
        { "cap_TrCh", { "TransCheck", "Form2.Check1" } },
        { "cap_mnFileR", { "mnu_File", nullptr } },
        { "cap_mnFileOp", { "mnu_FileOpen", nullptr } },
        { "cap_mnFileEx", { "mnu_FileExit", nullptr } },
        { "cap_mnFileCl", { "mnu_FileClose", nullptr } },
        { "cap_tStr1tab1", { "TabStrip1", nullptr } },
        { "cap_mnView", { "mnu_View", nullptr } },
        { "cap_mnTools", { "mnu_Tools", nullptr } },
        { "cap_mnTExtrFgrP", { "mnu_Tools_ExtractFgrP", nullptr } },
        { "cap_mnTExtrFGPN", { "mnu_Tools_ExtractFGPN", nullptr } },
        { "cap_mnFFlash", { "mnu_FullFlash", nullptr } },
        { "cap_mnPPcP", { "mnu_Fullflash_Change_PNG", nullptr } },
        { "cap_mnFbPIT", { "mnu_Fullflash_BuckUpPIT", nullptr } },
        { "cap_mnFrPIT", { "mnu_Fullflash_RebuildPIT", nullptr } },
        { "cap_mnSaPa", { "mnu_Fullflash_SavePatch", "mnu_PopupPictures_SavePatch" } },
        { "cap_mnSett", { "mnu_Settings", "Form2" } },
        { "cap_mnHelp", { "mnu_Help", nullptr } },
        { "cap_mnHAbout", { "mnu_Help_About", nullptr } },
        { "cap_mnLoad", { "mnu_PopupPictures_Load", nullptr } },
        { "cap_mnLods", { "mnu_PopupPictures_Loads", nullptr } },
        { "cap_mnSPNG", { "mnu_PopupPic_SaveAsPNG", "mnu_PopupPictures_SaveAsPNG" } },
        { "cap_mnSChnls", { "mnu_PopupPic_SaveChannels", nullptr } },
        { "cap_mnLChnls", { "mnu_PopupPic_LoadChannels", nullptr } },
        { "str_CmpgpfF", { "Form2.Check2", nullptr } },
        { "str_AdZ", { "Form2.Check4", nullptr } },
        { "str_HfN", { "Form2.Check5", nullptr } },
        { "cap_Browse", { "Form2.Command5", "Form2.Command1" } },
        { "cap_btnApl", { "Form2.Command3", nullptr } },
        { "cap_btnCan", { "Form2.Command4", nullptr } },
        { "cap_Chnls", { "Form3", nullptr } },
        { "cap_Rmbr", { "Form3.Check5", nullptr } },
    };
    for (const Plain& plain : kPlain) {
        if (key != plain.key)
            continue;
        for (const char* control : plain.controls)
            if (control != nullptr)
                controls.setCaption(control, value);
        return;
    }
    if (key == "cap_mnTsf") {
        controls.setCaption("mnu_Tools_FindGIF", value + " GIF" + AllWord(catalogue));
        controls.setCaption("mnu_Tools_FindPNG", value + " PNG" + AllWord(catalogue));
        controls.setCaption("mnu_Tools_FindXML", value + " XML" + AllWord(catalogue));
    } else if (key == "cap_mnSBMP") {
        controls.setCaption("mnu_PopupPic_SaveAsBMP", value);
        controls.setCaption("mnu_PopupPictures_SaveAsBMP", value);
        controls.setCaption("mnu_PopupPictures_SaveAsBMPs", value + AllWord(catalogue));
    } else if (key == "cap_mnSGPF") {
        controls.setCaption("mnu_PopupPic_SaveAsGPF", value);
        controls.setCaption("mnu_PopupPictures_SaveAsGPF", value);
        controls.setCaption("mnu_PopupPictures_SaveAsGPFs", value + AllWord(catalogue));
    } else if (key == "str_PlSel") {
        controls.setCaption("Form2.Frame2", value + " nConvert.exe");
        controls.setCaption("Form2.Frame1", value + " " + languageName);
    } else if (key == "str_Def") {
        controls.setCaption("Form2.Check3", "GPF2 " + value);
    }
}
} // namespace

std::vector<std::string> TextFileLines(std::string_view bytes)
{
    // Editors on Windows like to start UTF-8 files with a byte-order mark; it
    // would hide the first key.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

void ApplyLanguageLine(
    const std::string& line, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    auto valueAfter = [&line](const char* key) {
        const std::size_t skip = std::char_traits<char>::length(key) + 1;
        return line.size() > skip ? line.substr(skip) : std::string();
    };
    for (const char* key : MessageKeys())
        if (StartsWith(line, key))
            catalogue.set(key, valueAfter(key));
    for (const char* key : CaptionKeys())
        if (StartsWith(line, key))
            ApplyCaption(key, valueAfter(key), languageName, catalogue, controls);
}

void ReadLanguageFile(
    const std::filesystem::path& folder, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    const std::filesystem::path path = folder / TextPath(languageName + ".lng");
    if (FileMissing(path))
        return;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : TextFileLines(bytes))
        ApplyLanguageLine(line, languageName, catalogue, controls);
}

} // namespace pictavo
