#pragma once

// CBrowserMessageProxy: one message record of a browser list, read only. It
// shares the list with the asset object that made it.

#include "automation/appproxies/browser/BrowserAssetProxy.h"

namespace orvia::automation {

class CBrowserMessageProxy : public CDispatchObject
{
public:
    CBrowserMessageProxy(std::shared_ptr<BrowserAssetList> records, size_t position, const QString& dataSource)
        : m_records(std::move(records)), m_position(position), m_dataSource(dataSource)
    {
    }

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CBrowserMessageProxy"; }

    // A text field of the record through the member frame.
    QString Field(const char* member, QString BrowserAssetRecord::*field);
    int32_t RecordID();
    int32_t MessageNumber();
    // A new image object of the record's stored thumbnail; null without one
    // or for bytes that are no BMP picture.
    CDispatchObject* Thumbnail();

private:
    const BrowserAssetRecord& Record() const { return m_records->at(m_position); }

    std::shared_ptr<BrowserAssetList> m_records;
    size_t m_position;
    QString m_dataSource;
};

} // namespace orvia::automation
