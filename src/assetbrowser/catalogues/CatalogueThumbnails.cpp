#include "assetbrowser/catalogues/CatalogueThumbnails.h"

#include <QMetaObject>
#include <QPointer>

namespace orvia::assetbrowser {

CCatalogueThumbnails::CCatalogueThumbnails(std::string threadName, QObject* parent)
    : QObject(parent), m_worker(std::move(threadName))
{
}

CCatalogueThumbnails::~CCatalogueThumbnails()
{
    m_worker.Stop();
}

void CCatalogueThumbnails::StopThumbnailThread()
{
    m_worker.Stop();
}

ThumbnailDelivery CCatalogueThumbnails::Delivery()
{
    QPointer<CCatalogueThumbnails> self(this);
    return [self](QImage image, uint32_t packed) {
        QObject* target = self.data();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target,
            [self, image = std::move(image), packed]() mutable {
                if (self)
                    self->OnThumbnailArrived(std::move(image), packed);
            },
            Qt::QueuedConnection);
    };
}

bool CCatalogueThumbnails::OnThumbnailArrived(QImage image, uint32_t packed)
{
    const int32_t cell = CBrowserThumbnailWorker::CellOf(packed);
    if (!m_worker.IsCurrent(packed) || !m_list || cell >= static_cast<int32_t>(m_list->size()))
        return false;
    (*m_list)[static_cast<size_t>(cell)].bitmap = std::move(image);
    ++m_arrived;
    CellChanged(cell);
    return true;
}

} // namespace orvia::assetbrowser
