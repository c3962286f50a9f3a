#pragma once

// CPlayListFrame: the child frame of a playlist view. Closing it asks its
// template (which may keep it: a client holds the document, or the save
// prompt was cancelled).

#include <QMdiSubWindow>

#include <functional>

namespace orvia::playlist {

class CPlayListFrame : public QMdiSubWindow
{
public:
    // `mayClose` answers whether the frame goes.
    explicit CPlayListFrame(std::function<bool(CPlayListFrame*)> mayClose);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool(CPlayListFrame*)> m_mayClose;
};

} // namespace orvia::playlist
