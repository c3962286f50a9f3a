#include "core/strings/WideNameList.h"

#include "core/strings/StringConversions.h"

#include "platform/archive/Archive.h"

#include <algorithm>
#include <vector>

bool CWideNameList::Add(const QString& name)
{
    if (!m_unique) {
        m_names.push_back(name);
        return true;
    }
    if (Contains(name)) {
        return false;
    }
    // The list is sorted already, so inserting in place is the same as
    // appending and sorting again. No element compares equal to the new one:
    // an equal one would have been found by Contains.
    m_names.insert(std::upper_bound(m_names.begin(), m_names.end(), name), name);
    return true;
}

bool CWideNameList::Add(const std::string& ansiName)
{
    return Add(AnsiToWide(ansiName));
}

bool CWideNameList::Add(const char* ansiName)
{
    return Add(AnsiToWide(ansiName));
}

bool CWideNameList::Contains(const QString& name) const
{
    const QString lower = name.toLower();
    return std::any_of(m_names.begin(), m_names.end(),
                       [&lower](const QString& element) { return element.toLower() == lower; });
}

void CWideNameList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(m_names.size());
        for (const QString& name : m_names) {
            ar << name;
        }
        return;
    }
    uint32_t count = 0;
    ar >> count;
    // Read everything before adding anything, so that a stream that ends
    // early leaves the list unchanged. The count is not trusted for an
    // allocation: the names are collected as they arrive.
    std::vector<QString> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        QString name;
        ar >> name;
        loaded.push_back(std::move(name));
    }
    for (const QString& name : loaded) {
        Add(name);
    }
}
