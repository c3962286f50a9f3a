// CParameterTable: the list itself, its files and its requests.

#include "objects2d/data/params/ParameterTable.h"
#include "platform/registry/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>

namespace orvia::data {

namespace {

// True for a text every XML 1.0 reader takes back unchanged (no control
// character other than tab, line feed and carriage return; no lone
// surrogate; not U+FFFE or U+FFFF).
bool ParameterTextStorable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

int CParameterTable::Find(const QString& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key)
            return static_cast<int>(i);
    }
    return -1;
}

QString CParameterTable::Value(const QString& key) const
{
    const int index = Find(key);
    return index < 0 ? QString() : m_entries[static_cast<size_t>(index)].second;
}

bool CParameterTable::Add(const QString& key, const QString& value)
{
    if (key.isEmpty() || Find(key) >= 0 || Count() >= kMaxParameters)
        return false;
    if (!ParameterTextStorable(key) || !ParameterTextStorable(value))
        return false;
    m_entries.emplace_back(key, value);
    return true;
}

bool CParameterTable::Set(const QString& key, const QString& value)
{
    if (!ParameterTextStorable(value))
        return false;
    const int index = Find(key);
    if (index < 0)
        return Add(key, value);
    m_entries[static_cast<size_t>(index)].second = value;
    return true;
}

void CParameterTable::Remove(const QString& key)
{
    const int index = Find(key);
    if (index >= 0)
        m_entries.erase(m_entries.begin() + index);
}

bool CParameterTable::At(int index, Entry* entry) const
{
    if (index < 0 || index >= Count())
        return false;
    *entry = m_entries[static_cast<size_t>(index)];
    return true;
}

bool CParameterTable::FromXml(const QString& xml)
{
    return ReadXml(xml, nullptr);
}

bool CParameterTable::ReadXml(const QString& xml, QString* error)
{
    std::vector<Entry> entries;
    if (!ReadParameterEntries(xml, &entries, error))
        return false;
    m_entries = std::move(entries);
    return true;
}

bool CParameterTable::SaveToFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = ToXml().toUtf8();
    if (file.write(bytes) != bytes.size() || !orvia::CommitWhole(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool CParameterTable::LoadFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The form is small; a file far beyond what a table holds is refused unread.
    constexpr qint64 kMaxParameterFileBytes = 64 * 1024 * 1024;
    if (file.size() > kMaxParameterFileBytes) {
        if (error)
            *error = QStringLiteral("the file is larger than a parameter list can be");
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    return ReadXml(text, error);
}

} // namespace orvia::data
