// CParameterTable's XML form: writing it, reading it (libxml2, with no
// entity substitution, no DTD and no network) and answering requests.

#include "objects2d/data/params/ParameterTable.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace orvia::data {

namespace {

const char* const kParamXmlRoot = "Parameters";
const char* const kParamXmlEntry = "Parameter";
const char* const kParamXmlKey = "key";
const char* const kParamXmlRequest = "Request";

struct ParamXmlDocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using ParamXmlDoc = std::unique_ptr<xmlDoc, ParamXmlDocFree>;

// Text escaped for an element's content or an attribute: the markup
// characters, and in attributes the white space a reader would fold; a
// carriage return everywhere, which a reader would turn into a line feed.
QString ParamXmlEscape(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\n': out += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case u'\t': out += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString ParamXmlEntryText(const QString& key, const QString& value)
{
    return QStringLiteral("  <Parameter key=\"%1\">%2</Parameter>\n")
        .arg(ParamXmlEscape(key, true), ParamXmlEscape(value, false));
}

bool ParamXmlIs(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

QString ParamXmlString(xmlChar* text)
{
    QString out = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
    xmlFree(text);
    return out;
}

// The element's text: only text children count (an element inside is refused).
bool ParamXmlContent(const xmlNode* element, QString* text, QString* error)
{
    text->clear();
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            *text += QString::fromUtf8(reinterpret_cast<const char*>(child->content));
        } else if (child->type != XML_COMMENT_NODE && child->type != XML_PI_NODE) {
            *error = QStringLiteral("a value holds markup");
            return false;
        }
    }
    return true;
}

bool ParamXmlKeyOf(const xmlNode* element, QString* key, QString* error)
{
    xmlChar* raw = xmlGetProp(element, reinterpret_cast<const xmlChar*>(kParamXmlKey));
    if (!raw) {
        *error = QStringLiteral("an element has no key");
        return false;
    }
    *key = ParamXmlString(raw);
    if (key->isEmpty()) {
        *error = QStringLiteral("an element has an empty key");
        return false;
    }
    return true;
}

// Parses a whole text into a document, refusing a DTD (the form has none,
// and an internal subset is where entity expansion would hide).
ParamXmlDoc ParamXmlParse(const QString& xml, QString* error)
{
    const QByteArray bytes = xml.toUtf8();
    constexpr int kParamXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    ParamXmlDoc doc(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                  kParamXmlOptions));
    if (!doc) {
        const xmlError* last = xmlGetLastError();
        *error = last && last->message ? QStringLiteral("not XML: %1").arg(QString::fromUtf8(last->message).trimmed())
                                       : QStringLiteral("not XML");
        return nullptr;
    }
    if (doc->intSubset || doc->extSubset) {
        *error = QStringLiteral("a document type declaration is not allowed");
        return nullptr;
    }
    if (!xmlDocGetRootElement(doc.get())) {
        *error = QStringLiteral("no root element");
        return nullptr;
    }
    return doc;
}

// The entries below `parent` (elements "Parameter" only).
bool ParamXmlEntries(const xmlNode* parent, std::vector<CParameterTable::Entry>* entries, QString* error)
{
    CParameterTable check;
    for (const xmlNode* node = parent->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (!ParamXmlIs(node, kParamXmlEntry)) {
            *error = QStringLiteral("unexpected element \"%1\"").arg(QString::fromUtf8(reinterpret_cast<const char*>(node->name)));
            return false;
        }
        QString key;
        QString value;
        if (!ParamXmlKeyOf(node, &key, error) || !ParamXmlContent(node, &value, error))
            return false;
        if (check.Exists(key)) {
            *error = QStringLiteral("the key \"%1\" is given twice").arg(key);
            return false;
        }
        if (!check.Add(key, value)) {
            *error = QStringLiteral("the parameter \"%1\" cannot be held").arg(key);
            return false;
        }
    }
    *entries = check.Entries();
    return true;
}

QString ParamXmlError(const QString& reason)
{
    return QStringLiteral("<Response>\n  <Error>%1</Error>\n</Response>\n").arg(ParamXmlEscape(reason, false));
}

// One step of a request, done on `table`; its answer appended to `answer`.
bool ParamXmlStep(const xmlNode* step, CParameterTable& table, QString* answer, QString* error)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(step->name));
    if (name == QLatin1String("Count")) {
        *answer += QStringLiteral("  <Count>%1</Count>\n").arg(table.Count());
        return true;
    }
    if (name == QLatin1String("List")) {
        for (const CParameterTable::Entry& entry : table.Entries())
            *answer += ParamXmlEntryText(entry.first, entry.second);
        return true;
    }
    QString key;
    if (!ParamXmlKeyOf(step, &key, error))
        return false;
    if (name == QLatin1String("Get")) {
        *answer += table.Exists(key) ? ParamXmlEntryText(key, table.Value(key))
                                     : QStringLiteral("  <Missing key=\"%1\"/>\n").arg(ParamXmlEscape(key, true));
        return true;
    }
    if (name == QLatin1String("Delete")) {
        table.Remove(key);
        return true;
    }
    QString value;
    if (!ParamXmlContent(step, &value, error))
        return false;
    if (name == QLatin1String("Add") || name == QLatin1String("Set")) {
        if (name == QLatin1String("Add") ? table.Add(key, value) : table.Set(key, value))
            return true;
        *error = QStringLiteral("%1 of \"%2\" refused").arg(name, key);
        return false;
    }
    *error = QStringLiteral("unknown request \"%1\"").arg(name);
    return false;
}

} // namespace

bool ReadParameterEntries(const QString& xml, std::vector<CParameterTable::Entry>* entries, QString* error)
{
    QString reason;
    ParamXmlDoc doc = ParamXmlParse(xml, &reason);
    bool read = false;
    if (doc) {
        const xmlNode* root = xmlDocGetRootElement(doc.get());
        if (!ParamXmlIs(root, kParamXmlRoot))
            reason = QStringLiteral("the root element is not \"Parameters\"");
        else
            read = ParamXmlEntries(root, entries, &reason);
    }
    if (!read && error)
        *error = reason;
    return read;
}

QString CParameterTable::ToXml() const
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters>\n");
    for (const Entry& entry : m_entries)
        xml += ParamXmlEntryText(entry.first, entry.second);
    xml += QLatin1String("</Parameters>\n");
    return xml;
}

QString CParameterTable::ExecuteXml(const QString& request)
{
    QString error;
    ParamXmlDoc doc = ParamXmlParse(request, &error);
    if (!doc)
        return ParamXmlError(error);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!ParamXmlIs(root, kParamXmlRequest))
        return ParamXmlError(QStringLiteral("the root element is not \"Request\""));
    // The steps run on a copy: a refused step leaves the table as it was.
    CParameterTable working = *this;
    QString answer;
    for (const xmlNode* step = root->children; step; step = step->next) {
        if (step->type == XML_ELEMENT_NODE && !ParamXmlStep(step, working, &answer, &error))
            return ParamXmlError(error);
    }
    m_entries = std::move(working.m_entries);
    return QStringLiteral("<Response>\n%1</Response>\n").arg(answer);
}

} // namespace orvia::data
