#include "fuzzsupport.h"

// std
#include <cstdlib>
#include <string>
#include <system_error>

#include "foundations/filewriter.h"

namespace pictavo::fuzz {

const std::filesystem::path& WorkFolder()
{
    // A name of one length whatever the process number, so that the paths the
    // code under test builds take the same branches on every run.
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::string name = (std::filesystem::temp_directory_path() / "pictavo-fuzz-XXXXXX").string();
            if (::mkdtemp(name.data()) == nullptr)
                Fail();
            path = name;
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

void PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (WriteFileSafely(path, text) != WriteStatus::Written)
        Fail();
}

} // namespace pictavo::fuzz
