// The command line comes from whoever starts the program: any text must split
// and clean without reading outside it.

// std
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/batchconversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t characters = 0;
    for (const std::string& token : pictavo::SplitCommandLine(text)) {
        characters += token.size();
        if (pictavo::CleanToken(token).size() > token.size())
            std::abort();
    }
    // Tokens never hold more than the text they were cut from.
    if (characters > text.size())
        std::abort();
    return 0;
}
