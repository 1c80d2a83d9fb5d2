/*
 * Copies the choices edited in the dialog into a draft and back, and supplies the values of a
 * first run.
 */
#include "settings/settings.h"

namespace pictavo {

SettingsDraft DraftOf(const Settings& settings)
{
    // Filled by position, so the order must follow the fields of SettingsDraft; the final false is
    // changed.
    return { settings.nConvert, settings.language, settings.transparency, settings.cmpGPF, settings.defGPF2,
        settings.zeroPaddedNames, settings.hexNames, false };
}

void ApplyDraft(const SettingsDraft& draft, Settings& settings)
{
    settings.nConvert = draft.nConvert;
    settings.transparency = draft.transparency;
    settings.cmpGPF = draft.cmpGPF;
    settings.defGPF2 = draft.defGPF2;
    settings.zeroPaddedNames = draft.zeroPaddedNames;
    settings.hexNames = draft.hexNames;
}

Settings FirstRunSettings()
{
    Settings settings;
    settings.zeroPaddedNames = true;
    return settings;
}

} // namespace pictavo
