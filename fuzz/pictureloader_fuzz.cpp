// Any bytes opened as a BMP, GIF, JPEG or PNG picture (the last byte picks the
// extension): the loader and Qt's decoders behind it must refuse or fill the
// buffer within its limits, never read outside the file or crash.

// std
#include <cstdint>
#include <span>

#include "app/picturesloader.h"
#include "foundations/pathtext.h"
#include "fuzzsupport.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    if (size == 0)
        return 0;
    static const char* const kExtensions[] = { ".bmp", ".gif", ".jpg", ".png" };
    const std::filesystem::path picture = fuzz::WorkFolder() / (std::string("input") + kExtensions[data[size - 1] % 4]);
    fuzz::PutFile(picture, std::span(data, size - 1));
    SilentPrompter prompter;
    SilentProgress progress;
    ProgramPaths paths;
    paths.programFolder = fuzz::WorkFolder();
    paths.temporary = TemporaryFolder(fuzz::WorkFolder(), fuzz::WorkFolder());
    Program program(paths, prompter, progress);
    program.settings = FirstRunSettings();
    static_cast<void>(PicturesLoader(program, PathText(picture)));
    // The loader refuses pictures beyond 240 x 320.
    if (program.picture.width < 0 || program.picture.height < 0 || program.picture.width > 240
        || program.picture.height > 320)
        fuzz::Fail();
    return 0;
}
