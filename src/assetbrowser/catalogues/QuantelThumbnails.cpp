#include "assetbrowser/catalogues/QuantelThumbnails.h"

#include "devices/stillstore/StillStoreBrowse.h"
#include "devices/stillstore/StillStoreFtpFile.h"

namespace orvia::assetbrowser {

CQuantelThumbnails::CQuantelThumbnails(QObject* parent)
    : CCatalogueThumbnails("QuantelThumbs", parent), m_makeStore(&stillstore::MakeBrowserStillStore)
{
}

CQuantelThumbnails::~CQuantelThumbnails()
{
    StopThumbnailThread();
}

void CQuantelThumbnails::SetRecordList(CQueltaList* list)
{
    Attach(list);
    StopThumbnailThread();
    if (!list || list->empty())
        return;
    QuantelThumbnailJob job;
    job.fileIds.reserve(list->size());
    for (const QueltaRecord& record : *list)
        job.fileIds.push_back(record.fileId.toStdString());
    Worker().Start([job = std::move(job), deliver = Delivery(), makeStore = m_makeStore](const ThreadEvent& stop,
                                                                                         uint32_t generation) {
        RunQuantelThumbnailJob(job, stop, generation, deliver, makeStore);
    });
}

} // namespace orvia::assetbrowser
