#pragma once

// CQueltaThumbnailCache: the pictures of clip-server entries that scrolled
// out of view, kept by the entry's name so that scrolling back shows them
// without asking the server again. Newest first; at most 513 pictures: a
// picture put into a full cache takes the place of the oldest.
//
// User-interface thread only.

#include "assetbrowser/catalogues/QueltaRecord.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <list>

namespace orvia::assetbrowser {

class CQueltaThumbnailCache
{
public:
    static constexpr size_t kCapacity = 513;

    // Moves the record's picture into the cache (the record keeps none);
    // nothing for a record without one.
    void Put(QueltaRecord& record);
    // Gives the record the newest picture kept under its exact name and
    // drops it from the cache; false when there is none.
    bool Take(QueltaRecord& record);
    bool Holds(const QString& name) const;
    size_t Size() const { return m_items.size(); }
    void Clear() { m_items.clear(); }

private:
    struct CachedItem
    {
        QString name;
        QImage bitmap;
    };
    std::list<CachedItem> m_items; // newest at the front
};

} // namespace orvia::assetbrowser
