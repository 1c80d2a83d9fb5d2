/*
 * Converts between shared-mime-info package XML and a list of MimeTypeEntry values. Reading is one
 * forward pass that keeps the type, the globs and the comment without a language and skips
 * everything else, so text read and written back holds only those parts. Writing builds the whole
 * document anew from the entries.
 */
#include "shell/mimepackage.h"

// Qt
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pictavo {

namespace {
constexpr const char* kNamespace = "http://www.freedesktop.org/standards/shared-mime-info";

std::string AttributeText(const QXmlStreamReader& reader, const char* name)
{
    return reader.attributes().value(QString::fromLatin1(name)).toString().toStdString();
}

// Reads the children of one <mime-type> element, up to its end tag.
void ReadMimeType(QXmlStreamReader& reader, MimeTypeEntry& entry)
{
    // Each branch must consume its child up to the end tag; otherwise the next call would descend
    // into the child instead of moving to its sibling.
    while (reader.readNextStartElement()) {
        const bool hasLanguage = reader.attributes().hasAttribute(QStringLiteral("xml:lang"));
        if (reader.name() == QLatin1String("glob")) {
            entry.globs.push_back(AttributeText(reader, "pattern"));
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("comment") && !hasLanguage) {
            // A comment with nested elements puts the reader into its error state, which makes
            // ReadMimePackage reject the whole package.
            entry.comment = reader.readElementText().toStdString();
        } else {
            reader.skipCurrentElement();
        }
    }
}
} // namespace

std::optional<std::vector<MimeTypeEntry>> ReadMimePackage(std::string_view xml)
{
    QXmlStreamReader reader(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("mime-info"))
        return std::nullopt;
    std::vector<MimeTypeEntry> entries;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("mime-type")) {
            reader.skipCurrentElement();
            continue;
        }
        MimeTypeEntry entry;
        entry.type = AttributeText(reader, "type");
        ReadMimeType(reader, entry);
        entries.push_back(std::move(entry));
    }
    // The loop above stops at the root's end tag or at an error. Reading on to the end also
    // catches malformed text after the root.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return entries;
}

std::string MimePackageText(const std::vector<MimeTypeEntry>& entries)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // Declared before any element is open, the namespace lands on the next one started, mime-info.
    writer.writeDefaultNamespace(QString::fromLatin1(kNamespace));
    writer.writeStartElement(QStringLiteral("mime-info"));
    for (const MimeTypeEntry& entry : entries) {
        writer.writeStartElement(QStringLiteral("mime-type"));
        writer.writeAttribute(QStringLiteral("type"), QString::fromStdString(entry.type));
        writer.writeTextElement(QStringLiteral("comment"), QString::fromStdString(entry.comment));
        for (const std::string& glob : entry.globs) {
            // An empty element still takes the attribute written next and needs no end call, so
            // the writeEndElement below closes mime-type.
            writer.writeEmptyElement(QStringLiteral("glob"));
            writer.writeAttribute(QStringLiteral("pattern"), QString::fromStdString(glob));
        }
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml.toStdString();
}

} // namespace pictavo
