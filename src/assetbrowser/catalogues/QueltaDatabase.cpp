#include "assetbrowser/catalogues/QueltaDatabase.h"

#include "assetdb/SearchCriteria.h"
#include "devices/clipserver/ClipServerBrowse.h"

namespace orvia::assetbrowser {

CQueltaDatabase::CQueltaDatabase() : m_status(&ShowCatalogueStatus) {}

bool CQueltaDatabase::LoadList(CQueltaList* list, assetdb::CBrowserSearchCriteria& criteria, bool stills)
{
    QString filter;
    if (!criteria.items.empty()) {
        assetdb::BoundStatement conditions;
        criteria.BuildConditions(&conditions);
        filter = conditions.text.trimmed();
    }
    clipserver::CClipServerBrowse server(stills ? clipserver::ClipServerPart::Stills : clipserver::ClipServerPart::Ddr);
    list->clear();
    bool listed = false;
    if (!filter.isEmpty())
        listed = server.GenerateFileList(filter.toStdString());
    else if (stills)
        listed = server.GenerateFileList(kFirstStill, kLastStill);
    else
        listed = server.GenerateFileList(std::string(kAllClipsFilter));
    if (!listed) {
        ReportCatalogueFailure(server.GetLastHWError(), "Cannot Query Quelta!", QStringLiteral("Cannot Query Quelta"));
        server.Close();
        return false;
    }
    const int32_t count = server.FileListSize();
    if (m_status)
        m_status(QStringLiteral("%1 Quelta %2 Found").arg(count).arg(stills ? QStringLiteral("Stills")
                                                                             : QStringLiteral("Clips")));
    list->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        QueltaRecord record;
        record.name = QString::fromStdString(server.FileListName(i));
        record.fileId = QString::fromLatin1(kQueltaSourceText);
        list->push_back(std::move(record));
    }
    server.Close();
    return true;
}

} // namespace orvia::assetbrowser
