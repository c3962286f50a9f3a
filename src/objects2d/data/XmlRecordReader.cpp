#include "objects2d/data/XmlRecordReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QHash>

#include <limits>
#include <memory>

namespace {

struct XmlDocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

QString XmlText(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

QString XmlNodeText(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = content ? XmlText(content) : QString();
    xmlFree(content);
    return text;
}

// Collects the records' fields, the names in the order first met.
class XmlRecordCollector
{
public:
    explicit XmlRecordCollector(DataRecordSet& records) : m_records(records) {}

    bool Add(xmlNode* element, QString* error)
    {
        if (m_records.records.size() >= DataRecordSet::kMaxRecords) {
            *error = QStringLiteral("more than %1 records").arg(DataRecordSet::kMaxRecords);
            return false;
        }
        QHash<qsizetype, QString> values;
        for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
            const QString text = value ? XmlText(value) : QString();
            xmlFree(value);
            if (!Set(values, XmlText(attribute->name), text, error)) {
                return false;
            }
        }
        for (xmlNode* child = element->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && !Set(values, XmlText(child->name), XmlNodeText(child), error)) {
                return false;
            }
        }
        m_pending.push_back(std::move(values));
        return true;
    }

    void Finish()
    {
        for (const QHash<qsizetype, QString>& values : m_pending) {
            QStringList record;
            record.reserve(m_records.fields.size());
            for (qsizetype i = 0; i < m_records.fields.size(); ++i) {
                record.append(values.value(i));
            }
            m_records.records.push_back(std::move(record));
        }
    }

private:
    bool Set(QHash<qsizetype, QString>& values, const QString& name, const QString& value, QString* error)
    {
        qsizetype index = m_fieldIndex.value(name, -1);
        if (index < 0) {
            if (m_records.fields.size() >= DataRecordSet::kMaxFields) {
                *error = QStringLiteral("more than %1 fields").arg(DataRecordSet::kMaxFields);
                return false;
            }
            index = m_records.fields.size();
            m_records.fields.append(name);
            m_fieldIndex.insert(name, index);
        }
        if (!values.contains(index)) {
            values.insert(index, value);
        }
        return true;
    }

    DataRecordSet& m_records;
    QHash<QString, qsizetype> m_fieldIndex;
    std::vector<QHash<qsizetype, QString>> m_pending;
};

// Every element named `name` under `node`, in document order; iterative,
// so that deep nesting cannot exhaust the stack.
bool CollectNamedRecords(xmlNode* root, const QByteArray& name, XmlRecordCollector& collector, QString* error)
{
    xmlNode* node = root;
    while (node) {
        const bool element = node->type == XML_ELEMENT_NODE;
        if (element && name == reinterpret_cast<const char*>(node->name) && !collector.Add(node, error)) {
            return false;
        }
        if (element && node->children) {
            node = node->children;
            continue;
        }
        while (node != root && !node->next) {
            node = node->parent;
        }
        if (node == root) {
            return true;
        }
        node = node->next;
    }
    return true;
}

} // namespace

bool XmlRecordReader::Parse(const QByteArray& text, const QString& recordName, DataRecordSet* records, QString* error)
{
    if (text.size() > std::numeric_limits<int>::max()) {
        *error = QStringLiteral("document too large");
        return false;
    }
    // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_XINCLUDE: nothing is
    // substituted or loaded; XML_PARSE_NONET in case a catalogue points out.
    constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    const std::unique_ptr<xmlDoc, XmlDocFree> doc(
        xmlReadMemory(text.constData(), static_cast<int>(text.size()), nullptr, nullptr, kOptions));
    if (!doc) {
        const xmlError* last = xmlGetLastError();
        *error = last && last->message ? QStringLiteral("not well-formed XML: %1").arg(QString::fromUtf8(last->message).trimmed())
                                       : QStringLiteral("not well-formed XML");
        return false;
    }
    if (doc->intSubset || doc->extSubset) {
        *error = QStringLiteral("a document type declaration is not accepted");
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) {
        *error = QStringLiteral("no root element");
        return false;
    }
    DataRecordSet read;
    XmlRecordCollector collector(read);
    if (recordName.isEmpty()) {
        for (xmlNode* child = root->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && !collector.Add(child, error)) {
                return false;
            }
        }
    } else if (!CollectNamedRecords(root, recordName.toUtf8(), collector, error)) {
        return false;
    }
    collector.Finish();
    *records = std::move(read);
    return true;
}
