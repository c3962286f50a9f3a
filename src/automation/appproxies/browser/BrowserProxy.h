#pragma once

// CBrowserProxy: one browser data source, by name: its image, message and
// font-style lists, whole or with one search.

#include "automation/ports/BrowserDatabase.h"
#include "platform/dispatch/DispatchObject.h"

namespace orvia::automation {

class CBrowserProxy : public CDispatchObject
{
public:
    // At most this many images or messages are listed (one page).
    static constexpr int32_t kPageSize = 100;

    explicit CBrowserProxy(const QString& dataSource) : m_dataSource(dataSource) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBrowserProxy"; }

    // "IMAGES", "Messages" or "FONTS" in any case; null for another name.
    CDispatchObject* Asset(const QString& assetName);
    // One search on one field: flag 0 can contain, 1 must contain, 2 must
    // not contain. Null for an unknown asset or field name.
    CDispatchObject* AssetSearch(const QString& assetName, const QString& field, const QString& search,
                                 int32_t containsFlag);

private:
    CDispatchObject* MakeAssets(const QString& assetName, const std::vector<BrowserCriterion>& criteria);

    QString m_dataSource;
};

} // namespace orvia::automation
