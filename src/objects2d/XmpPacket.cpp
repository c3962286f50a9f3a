#include "objects2d/XmpPacket.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace orvia {

namespace {

const QString kRdfNamespace = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// The position of `needle` in `data` from `from`, or npos.
size_t Search(std::string_view data, std::string_view needle, size_t from)
{
    return from > data.size() ? std::string_view::npos : data.find(needle, from);
}

// The packet between the wrapper's start and the end of its closing
// processing instruction, else the bare x:xmpmeta element.
std::string FindIn(std::string_view data)
{
    const size_t begin = Search(data, "<?xpacket begin", 0);
    if (begin != std::string_view::npos) {
        const size_t end = Search(data, "<?xpacket end", begin);
        const size_t close = end == std::string_view::npos ? end : Search(data, "?>", end);
        if (close != std::string_view::npos && close + 2 - begin <= XmpPacket::kMaxPacketBytes)
            return std::string(data.substr(begin, close + 2 - begin));
        return std::string();
    }
    const size_t meta = Search(data, "<x:xmpmeta", 0);
    if (meta == std::string_view::npos)
        return std::string();
    const std::string_view closing = "</x:xmpmeta>";
    const size_t end = Search(data, closing, meta);
    if (end == std::string_view::npos || end + closing.size() - meta > XmpPacket::kMaxPacketBytes)
        return std::string();
    return std::string(data.substr(meta, end + closing.size() - meta));
}

bool IsRdf(const QXmlStreamReader& reader, const char* name)
{
    return reader.namespaceUri() == kRdfNamespace && reader.name() == QLatin1String(name);
}

// Reads the element the reader stands on (a property) into `properties`
// under `name`: its text, the items of an array, or the fields of a
// structure; the reader ends on the element's end.
void ReadProperty(QXmlStreamReader& reader, const QString& name, XmpPacket::Properties* properties)
{
    // rdf:resource and the fields given as attributes of the property.
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.namespaceUri() == kRdfNamespace) {
            if (attribute.name() == QLatin1String("resource"))
                (*properties)[name] = attribute.value().toString();
            continue;
        }
        (*properties)[name + QLatin1Char('/') + attribute.qualifiedName().toString()] = attribute.value().toString();
    }
    QString text;
    QStringList items;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters) {
            if (depth == 0)
                text += reader.text();
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (IsRdf(reader, "li")) {
                items.append(reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                --depth;
            } else if (!IsRdf(reader, "Bag") && !IsRdf(reader, "Seq") && !IsRdf(reader, "Alt") &&
                       !IsRdf(reader, "Description")) {
                // A field of a structure.
                ReadProperty(reader, name + QLatin1Char('/') + reader.qualifiedName().toString(), properties);
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    if (!items.isEmpty())
        (*properties)[name] = items.join(QStringLiteral("; "));
    else if (!text.trimmed().isEmpty())
        (*properties)[name] = text.trimmed();
}

// Reads one rdf:Description (the reader stands on it).
void ReadDescription(QXmlStreamReader& reader, XmpPacket::Properties* properties)
{
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.namespaceUri() == kRdfNamespace || attribute.prefix() == QLatin1String("xmlns"))
            continue;
        (*properties)[attribute.qualifiedName().toString()] = attribute.value().toString();
    }
    while (reader.readNextStartElement())
        ReadProperty(reader, reader.qualifiedName().toString(), properties);
}

} // namespace

std::string XmpPacket::Find(const char* data, size_t size)
{
    if (!data || size == 0)
        return std::string();
    return FindIn(std::string_view(data, size));
}

std::string XmpPacket::FindInFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::string();
    }
    const int64_t size = std::min<int64_t>(file.size(), kMaxSearchBytes);
    if (size <= 0)
        return std::string();
    // A mapped file costs no copy; a device that cannot be mapped is read.
    if (const uchar* mapped = file.map(0, size)) {
        std::string packet = Find(reinterpret_cast<const char*>(mapped), static_cast<size_t>(size));
        file.unmap(const_cast<uchar*>(mapped));
        return packet;
    }
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size && error)
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return Find(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool XmpPacket::Parse(const std::string& packet, Properties* properties, QString* error)
{
    Properties found;
    QXmlStreamReader reader(QByteArray::fromStdString(packet));
    bool sawRdf = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (IsRdf(reader, "RDF")) {
            sawRdf = true;
        } else if (IsRdf(reader, "Description")) {
            ReadDescription(reader, &found);
        }
    }
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("line %1, column %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        return false;
    }
    if (!sawRdf) {
        if (error)
            *error = QStringLiteral("no rdf:RDF element");
        return false;
    }
    if (properties)
        *properties = std::move(found);
    return true;
}

} // namespace orvia
