#include "assetbrowser/catalogues/ThumbnailCache.h"

#include <algorithm>

namespace orvia::assetbrowser {

void CQueltaThumbnailCache::Put(QueltaRecord& record)
{
    if (record.bitmap.isNull())
        return;
    if (m_items.size() >= kCapacity)
        m_items.pop_back();
    m_items.push_front(CachedItem{record.name, std::move(record.bitmap)});
    record.bitmap = QImage();
}

bool CQueltaThumbnailCache::Take(QueltaRecord& record)
{
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&record](const CachedItem& item) { return item.name == record.name; });
    if (found == m_items.end())
        return false;
    record.bitmap = std::move(found->bitmap);
    m_items.erase(found);
    return true;
}

bool CQueltaThumbnailCache::Holds(const QString& name) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&name](const CachedItem& item) { return item.name == name; });
}

} // namespace orvia::assetbrowser
