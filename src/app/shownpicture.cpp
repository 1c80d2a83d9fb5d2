#include "app/shownpicture.h"

#include "app/pictureview.h"

namespace pictavo {

std::string DescriptionOf(const ShownPicture& shown)
{
    if (!shown.type)
        return std::to_string(shown.width) + " x " + std::to_string(shown.height) + " :: " + std::to_string(shown.bits)
            + "bit";
    return PictureDescription(shown.number, shown.width, shown.height, *shown.type, shown.dataSize);
}

} // namespace pictavo
