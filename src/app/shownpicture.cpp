#include "app/shownpicture.h"

namespace pictavo {

std::string DescriptionOf(const ShownPicture& shown)
{
    const std::string size = std::to_string(shown.width) + " x " + std::to_string(shown.height);
    if (!shown.type)
        return size + " :: " + std::to_string(shown.bits) + "bit";
    return shown.number + " :: " + size + " :: " + std::to_string(shown.type->depth) + "bit :: "
        + (shown.type->compressed ? "compressed" : "uncompressed") + " :: " + std::to_string(shown.dataSize)
        + " bytes";
}

} // namespace pictavo
