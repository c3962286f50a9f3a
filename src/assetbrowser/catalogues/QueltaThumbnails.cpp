#include "assetbrowser/catalogues/QueltaThumbnails.h"

#include "assetbrowser/catalogues/QueltaReady.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::assetbrowser {

namespace {

const char* QueltaThumbnailThreadName(QueltaThumbnailMode mode)
{
    return mode == QueltaThumbnailMode::Clips ? "QueltaClipThumbs" : "QueltaThumbs";
}

} // namespace

CQueltaThumbnails::CQueltaThumbnails(QueltaThumbnailMode mode, QObject* parent)
    : CCatalogueThumbnails(QueltaThumbnailThreadName(mode), parent), m_mode(mode)
{
}

CQueltaThumbnails::~CQueltaThumbnails()
{
    StopThumbnailThread();
}

void CQueltaThumbnails::StopThumbnailThread()
{
    const bool running = Worker().Running();
    CCatalogueThumbnails::StopThumbnailThread();
    if (CQueltaReady* ready = Service<CQueltaReady>(); ready && running)
        ready->SetReady();
}

void CQueltaThumbnails::SetRecordList(CQueltaList* list)
{
    StopThumbnailThread();
    Attach(list);
}

void CQueltaThumbnails::OnVisibleRangeChanged(int32_t first, int32_t last)
{
    CQueltaList* list = RecordList();
    if (!list || list->empty())
        return;
    const int32_t end = static_cast<int32_t>(list->size());
    if (last >= end)
        last = end - 1;
    if (first >= end || first < 0)
        first = 0;
    for (int32_t i = first - 1; i >= 0; --i)
        m_cache.Put((*list)[static_cast<size_t>(i)]);
    for (int32_t i = end - 1; i > last; --i)
        m_cache.Put((*list)[static_cast<size_t>(i)]);
    int32_t needed = 0;
    for (int32_t i = first; i <= last; ++i) {
        QueltaRecord& record = (*list)[static_cast<size_t>(i)];
        if (!record.bitmap.isNull())
            continue;
        if (m_cache.Take(record))
            CellChanged(i);
        else
            ++needed;
    }
    if (needed == 0)
        return;
    StopThumbnailThread();
    QueltaThumbnailJob job;
    job.mode = m_mode;
    for (int32_t i = first; i <= last && static_cast<int32_t>(job.fileNumbers.size()) < kMaxThumbnailJobEntries; ++i) {
        const QueltaRecord& record = (*list)[static_cast<size_t>(i)];
        if (!record.bitmap.isNull())
            continue;
        job.fileNumbers.push_back(QueltaFileNumber(record.name));
        job.cellIndices.push_back(i);
    }
    m_lastJob = job;
    const CQueltaReady* ready = Service<CQueltaReady>();
    Worker().Start([job = std::move(job), deliver = Delivery(), event = ready ? ready->Event() : nullptr](
                       const ThreadEvent& stop, uint32_t generation) {
        RunQueltaThumbnailJob(job, stop, generation, deliver, event);
    });
}

} // namespace orvia::assetbrowser
