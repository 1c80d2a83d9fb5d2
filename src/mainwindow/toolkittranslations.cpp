/*
 * Keeps at most one Qt translator installed in the application, replaces it when the locale
 * changes and takes it out on destruction.
 */
#include "mainwindow/toolkittranslations.h"

// Qt
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>

namespace pictavo {

ToolkitTranslations::~ToolkitTranslations()
{
    remove();
}

void ToolkitTranslations::use(const std::string& locale)
{
    if (locale == locale_)
        return;
    remove();
    // Recorded before loading, so a locale that fails to load is not tried again when use() is
    // next called with it.
    locale_ = locale;
    if (locale.empty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // Through QLocale, so the file's text names a locale and never a path.
    if (translator->load(QLocale(QString::fromStdString(locale)), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

void ToolkitTranslations::remove()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

} // namespace pictavo
