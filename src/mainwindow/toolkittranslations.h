#pragma once
// Qt's own texts (the file dialog, OK and Cancel of the message boxes) in the
// language of the chosen language file.

// Qt
#include <QTranslator>

// std
#include <memory>
#include <string>

namespace pictavo {

class ToolkitTranslations {
public:
    ToolkitTranslations() = default;
    ToolkitTranslations(const ToolkitTranslations&) = delete;
    ToolkitTranslations& operator=(const ToolkitTranslations&) = delete;
    ~ToolkitTranslations();

    // Qt's translations for locale ("ru") replace the ones in use; a locale
    // Qt has none for (or "en", or none at all) leaves its built-in English.
    void use(const std::string& locale);

private:
    void remove();

    std::string locale_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace pictavo
