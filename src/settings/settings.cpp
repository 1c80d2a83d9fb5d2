#include "settings/settings.h"

namespace pictavo {

Settings FirstRunSettings()
{
    Settings settings;
    settings.zeroPaddedNames = true;
    return settings;
}

} // namespace pictavo
