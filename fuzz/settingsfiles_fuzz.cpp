// Configuration and language files are edited by hand and shared between
// users: any bytes must read without harm.

// std
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/languagecaptions.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "fuzzsupport.h"
#include "settings/configfile.h"
#include "settings/languagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    pictavo::Catalogue catalogue;
    pictavo::Controls controls;
    for (const std::string& line : pictavo::TextFileLines(bytes))
        pictavo::ApplyLanguageLine(line, "Fuzz", catalogue, controls);

    static const std::filesystem::path ini = pictavo::fuzz::WorkFolder() / "Pictavo.ini";
    if (pictavo::WriteFileSafely(ini, bytes) != pictavo::WriteStatus::Written)
        return 0;
    pictavo::Settings settings;
    (void)pictavo::ReadConfigurationFile(ini, settings);
    pictavo::RemoveFile(ini);
    return 0;
}
