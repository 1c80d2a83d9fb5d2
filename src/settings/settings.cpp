#include "settings/settings.h"

namespace pictavo {

Settings FirstRunSettings()
{
    Settings settings;
    settings.ZeroFilename = true;
    return settings;
}

} // namespace pictavo
