#include "platform/registry/RegKey.h"

#include <algorithm>

namespace orvia {

bool RegKey::SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool RegKey::IsStorableName(QStringView name)
{
    // A .reg file holds one name per line: line breaks and NUL cannot be written.
    for (QChar c : name) {
        if (c == u'\0' || c == u'\r' || c == u'\n')
            return false;
    }
    return name.isValidUtf16();
}

std::optional<QStringList> RegKey::SplitPath(QStringView path)
{
    QStringList names;
    for (QStringView part : path.split(u'\\', Qt::SkipEmptyParts)) {
        if (!IsStorableName(part))
            return std::nullopt;
        names.append(part.toString());
    }
    return names;
}

const RegKey* RegKey::FindChild(QStringView name) const
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const RegKey& k) { return SameName(k.m_name, name); });
    return it == m_children.end() ? nullptr : &*it;
}

RegKey* RegKey::FindChild(QStringView name)
{
    return const_cast<RegKey*>(std::as_const(*this).FindChild(name));
}

RegKey& RegKey::FindOrCreateChild(const QString& name)
{
    if (RegKey* child = FindChild(name))
        return *child;
    return m_children.emplace_back(name);
}

bool RegKey::RemoveChild(QStringView name)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const RegKey& k) { return SameName(k.m_name, name); });
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

const RegKey* RegKey::Find(const QStringList& path) const
{
    const RegKey* key = this;
    for (const QString& name : path) {
        key = key->FindChild(name);
        if (!key)
            return nullptr;
    }
    return key;
}

RegKey* RegKey::Find(const QStringList& path)
{
    return const_cast<RegKey*>(std::as_const(*this).Find(path));
}

RegKey& RegKey::FindOrCreate(const QStringList& path)
{
    RegKey* key = this;
    for (const QString& name : path)
        key = &key->FindOrCreateChild(name);
    return *key;
}

bool RegKey::Remove(const QStringList& path)
{
    if (path.isEmpty()) {
        Clear();
        return true;
    }
    RegKey* parent = Find(path.mid(0, path.size() - 1));
    return parent && parent->RemoveChild(path.last());
}

const CRegistryStore::Value* RegKey::FindValue(QStringView name) const
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const NamedValue& v) { return SameName(v.name, name); });
    return it == m_values.end() ? nullptr : &it->value;
}

bool RegKey::SetValue(const QString& name, const CRegistryStore::Value& value)
{
    auto* existing = const_cast<CRegistryStore::Value*>(FindValue(name));
    if (!existing) {
        m_values.push_back({name, value});
        return true;
    }
    if (*existing == value)
        return false;
    *existing = value;
    return true;
}

bool RegKey::RemoveValue(QStringView name)
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const NamedValue& v) { return SameName(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

void RegKey::AppendNewValue(QString name, CRegistryStore::Value value)
{
    m_values.push_back({std::move(name), std::move(value)});
}

RegKey& RegKey::AppendNewChild(RegKey child)
{
    m_children.push_back(std::move(child));
    return m_children.back();
}

void RegKey::Clear()
{
    m_values.clear();
    m_children.clear();
}

} // namespace orvia
