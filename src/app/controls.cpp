/*
 * Looks up rows of the control table and turns language-file text into captions. Names and caption
 * keys are found by walking the table, while ids index the state array directly. Captions start
 * from the table's built-in text and are replaced one key at a time.
 */
#include "app/controls.h"

namespace pictavo {

namespace {
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value)
{
    // The search goes on behind the inserted text, so a value that itself contains the placeholder
    // is not expanded again and the loop ends. The placeholder must not be empty, since an empty
    // one matches everywhere.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}
} // namespace

std::optional<ControlId> ControlNamed(std::string_view name)
{
    for (const ControlSpec& spec : kControlTable)
        if (name == spec.name)
            return spec.id;
    return std::nullopt;
}

Controls::Controls()
{
    for (const ControlSpec& spec : kControlTable)
        (*this)[spec.id]
            = ControlState { spec.caption, spec.initial.enabled, spec.initial.visible, spec.initial.checked };
}

void Controls::applyLanguageCaption(
    std::string_view key, const std::string& value, const std::string& languageName, const Catalogue& catalogue)
{
    for (const ControlSpec& spec : kControlTable) {
        // The null test comes first because a key cannot be compared with a null pointer. The loop
        // runs on after a match, as several controls can share a key.
        if (spec.captionKey == nullptr || key != spec.captionKey)
            continue;
        std::string caption = spec.captionPattern;
        ReplaceAll(caption, "{value}", value);
        ReplaceAll(caption, "{plain}", PlainCaption(value));
        ReplaceAll(caption, "{all}", " (" + catalogue.text("str_all") + ")");
        ReplaceAll(caption, "{language}", languageName);
        setCaption(spec.id, std::move(caption));
    }
}

ControlId RecentFileControl(int index)
{
    constexpr ControlId kRecent[] = { ControlId::RecentFile1, ControlId::RecentFile2, ControlId::RecentFile3 };
    // The index must be 1 to 3: 1 picks the first element.
    return kRecent[index - 1];
}

std::string PlainCaption(const std::string& caption)
{
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "&Save && e&xit" becomes "Save & exit"; a single "&" at the very end is dropped.
        if (caption[i] != '&') {
            plain.push_back(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            plain.push_back('&');
            ++i;
        }
    }
    return plain;
}

} // namespace pictavo
