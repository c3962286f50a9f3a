#include "plugins/itv/ITVEventDoc.h"

#include "plugins/itv/ITVEventView.h"

namespace orvia::plugins {

const QString CITVEventDoc::kTitle = QStringLiteral("ITV Event Control");

void CITVEventDoc::AddView(CITVEventView* view)
{
    if (view)
        m_views.emplace_back(view);
}

std::vector<CITVEventView*> CITVEventDoc::GetViews() const
{
    std::vector<CITVEventView*> views;
    for (const QPointer<CITVEventView>& view : m_views) {
        if (view)
            views.push_back(view.data());
    }
    return views;
}

CITVEventView* CITVEventDoc::GetFirstView() const
{
    const std::vector<CITVEventView*> views = GetViews();
    return views.empty() ? nullptr : views.front();
}

} // namespace orvia::plugins
