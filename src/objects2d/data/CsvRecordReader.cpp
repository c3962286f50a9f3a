#include "objects2d/data/CsvRecordReader.h"

#include <QSet>

namespace {

// Splits the text into rows of values, quotes resolved.
class CsvRowSplitter
{
public:
    explicit CsvRowSplitter(const QString& text) : m_text(text) {}

    // The next row; false at the end or on an error (then `error` is set).
    bool Next(QStringList* row, QString* error)
    {
        row->clear();
        while (m_at < m_text.size() && IsLineEnd(m_text[m_at])) {
            SkipLineEnd();
        }
        if (m_at >= m_text.size()) {
            return false;
        }
        m_rowLine = m_line;
        for (;;) {
            QString value;
            if (!ReadValue(&value, error)) {
                return false;
            }
            if (row->size() >= DataRecordSet::kMaxFields) {
                *error = QStringLiteral("line %1: more than %2 values").arg(m_rowLine).arg(DataRecordSet::kMaxFields);
                return false;
            }
            row->append(value);
            if (m_at < m_text.size() && m_text[m_at] == QLatin1Char(',')) {
                ++m_at;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

    int RowLine() const { return m_rowLine; }
    bool Failed() const { return m_failed; }

private:
    static bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

    void SkipLineEnd()
    {
        if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('\r')) {
            ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('\n')) {
            ++m_at;
        }
        ++m_line;
    }

    bool ReadValue(QString* value, QString* error)
    {
        if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('"')) {
            return ReadQuoted(value, error);
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != QLatin1Char(',') && !IsLineEnd(m_text[m_at])) {
            if (m_text[m_at] == QLatin1Char('"')) {
                return Fail(error, QStringLiteral("line %1: a quote inside an unquoted value").arg(m_line));
            }
            ++m_at;
        }
        *value = m_text.mid(start, m_at - start);
        return true;
    }

    bool ReadQuoted(QString* value, QString* error)
    {
        const int startLine = m_line;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size()) {
                return Fail(error, QStringLiteral("line %1: unterminated quote").arg(startLine));
            }
            const QChar c = m_text[m_at++];
            if (c == QLatin1Char('\n')) {
                ++m_line;
            }
            if (c != QLatin1Char('"')) {
                *value += c;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == QLatin1Char('"')) {
                *value += QLatin1Char('"');
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] != QLatin1Char(',') && !IsLineEnd(m_text[m_at])) {
                return Fail(error, QStringLiteral("line %1: text after a closing quote").arg(m_line));
            }
            return true;
        }
    }

    bool Fail(QString* error, const QString& text)
    {
        *error = text;
        m_failed = true;
        return false;
    }

    const QString& m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_rowLine = 1;
    bool m_failed = false;
};

bool CheckCsvFieldNames(const QStringList& names, QString* error)
{
    QSet<QString> seen;
    for (const QString& name : names) {
        if (name.trimmed().isEmpty()) {
            *error = QStringLiteral("line 1: an empty field name");
            return false;
        }
        if (seen.contains(name)) {
            *error = QStringLiteral("line 1: field \"%1\" named twice").arg(name);
            return false;
        }
        seen.insert(name);
    }
    return true;
}

} // namespace

bool CsvRecordReader::Parse(const QByteArray& bytes, DataRecordSet* records, QString* error)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    CsvRowSplitter splitter(text);
    DataRecordSet read;
    QStringList row;
    if (!splitter.Next(&row, error)) {
        if (!splitter.Failed()) {
            *error = QStringLiteral("no field names");
        }
        return false;
    }
    if (!CheckCsvFieldNames(row, error)) {
        return false;
    }
    read.fields = row;
    while (splitter.Next(&row, error)) {
        if (row.size() > read.fields.size()) {
            *error = QStringLiteral("line %1: %2 values for %3 fields")
                         .arg(splitter.RowLine())
                         .arg(row.size())
                         .arg(read.fields.size());
            return false;
        }
        if (read.records.size() >= DataRecordSet::kMaxRecords) {
            *error = QStringLiteral("more than %1 records").arg(DataRecordSet::kMaxRecords);
            return false;
        }
        while (row.size() < read.fields.size()) {
            row.append(QString());
        }
        read.records.push_back(row);
    }
    if (splitter.Failed()) {
        return false;
    }
    *records = std::move(read);
    return true;
}
