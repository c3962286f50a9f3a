#pragma once

// CITVEventDoc: the ITV event control's document, titled "ITV Event
// Control". It stores nothing of its own: the events live in the messages'
// ITV event objects and the control's values in the settings; it only
// knows its views, each in a frame of the main window's window area. A view
// whose frame was closed leaves it.

#include <QPointer>
#include <QString>

#include <vector>

namespace orvia::plugins {

class CITVEventView;

class CITVEventDoc
{
public:
    static const QString kTitle;

    const QString& GetTitle() const { return kTitle; }
    void AddView(CITVEventView* view);
    // The views still open, in the order they joined.
    std::vector<CITVEventView*> GetViews() const;
    // The first view still open, or null.
    CITVEventView* GetFirstView() const;

private:
    std::vector<QPointer<CITVEventView>> m_views;
};

} // namespace orvia::plugins
