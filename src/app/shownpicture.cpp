/*
 * Makes the one-line description of the picture shown, and takes the loaded form with bits per
 * pixel when no stored type is present.
 */
#include "app/shownpicture.h"

#include "app/pictureview.h"

namespace pictavo {

std::string DescriptionOf(const ShownPicture& shown, const Catalogue& catalogue)
{
    if (!shown.type)
        return std::to_string(shown.width) + " x " + std::to_string(shown.height) + " :: " + std::to_string(shown.bits)
            + catalogue.text("str_Bit");
    return PictureDescription(catalogue, shown.number, shown.width, shown.height, *shown.type, shown.dataSize);
}

} // namespace pictavo
