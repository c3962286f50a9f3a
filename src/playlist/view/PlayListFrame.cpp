#include "playlist/view/PlayListFrame.h"

#include <QCloseEvent>

namespace orvia::playlist {

CPlayListFrame::CPlayListFrame(std::function<bool(CPlayListFrame*)> mayClose) : m_mayClose(std::move(mayClose))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CPlayListFrame::closeEvent(QCloseEvent* event)
{
    if (m_mayClose && !m_mayClose(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace orvia::playlist
