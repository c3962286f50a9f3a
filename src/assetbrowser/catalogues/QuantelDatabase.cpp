#include "assetbrowser/catalogues/QuantelDatabase.h"

#include "devices/stillstore/StillStoreBrowse.h"
#include "devices/stillstore/StillStoreFtpFile.h"

#include <array>

namespace orvia::assetbrowser {

namespace {

// The still store's error text as the connection hands it out.
std::string StoreErrorText(const stillstore::CStillStoreFtpFile& store)
{
    std::array<char, 260> buffer{};
    return store.GetLastHWError(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

} // namespace

CQuantelDatabase::CQuantelDatabase() : m_status(&ShowCatalogueStatus), m_makeStore(&stillstore::MakeBrowserStillStore)
{
}

CQuantelDatabase::~CQuantelDatabase() = default;

int32_t CQuantelDatabase::StepPosition(int32_t pages)
{
    position += count * pages;
    if (position < 0)
        position = 0;
    return position;
}

bool CQuantelDatabase::LoadStills(CQueltaList* list, const stillstore::StillFilter* filter)
{
    const std::unique_ptr<stillstore::CStillStoreFtpFile> store = m_makeStore();
    if (!store->Connect()) {
        ReportCatalogueFailure(StoreErrorText(*store), "Cannot Query Still Store!",
                               QStringLiteral("Cannot Query Still Store ") + QString::fromStdString(store->ServerName()));
        return false;
    }
    serverName = store->ServerName();
    if (position < 0)
        position = 0;
    if (filter) {
        store->SetFilter(*filter);
    } else {
        store->SetFilter(stillstore::DefaultStillFilter());
        store->SetDefaults(std::string());
    }
    list->clear();
    if (!store->GenerateFileList(position, count, 0)) {
        ReportCatalogueFailure(StoreErrorText(*store), "Cannot Generate Still Store File List!",
                               QStringLiteral("Cannot Generate Still Store File List"));
        store->Close();
        return false;
    }
    const int32_t found = store->FileListSize();
    if (m_status)
        m_status(QStringLiteral("%1 Still Store Images Retrieved").arg(found));
    for (int32_t i = 0; i < found; ++i) {
        std::string caption;
        std::string id;
        if (!stillstore::FileListInfo(*store, i, &caption, &id))
            continue;
        QueltaRecord record;
        record.name = QString::fromStdString(caption);
        record.fileId = QString::fromStdString(id);
        list->push_back(std::move(record));
    }
    store->Close();
    return true;
}

} // namespace orvia::assetbrowser
