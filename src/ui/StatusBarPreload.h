#pragma once

// CStatusBarPreload: a frame buffer's preload on the main window's status
// bar: the bar shows the wait cursor and a progress over the position pane
// (range: the frames to preload) while it runs, its texts in the first pane.
// The application publishes it as orvia::IPreloadStatusBar while the main
// window exists.
//
// Calls from the user-interface thread show at once; calls from another
// thread (an automation call's preload) are handed to the user-interface
// thread.

#include "output/ports/PreloadStatusBar.h"

#include <QPointer>

#include <functional>

class COrviaStatusBar;

class CStatusBarPreload : public orvia::IPreloadStatusBar
{
public:
    explicit CStatusBarPreload(COrviaStatusBar& bar);

    void SetBusy(bool busy, int32_t frames) override;
    void ShowText(const QString& text) override;
    void ShowProgress(int32_t framesDone) override;

private:
    void RunOnUiThread(std::function<void(COrviaStatusBar&)> step);

    QPointer<COrviaStatusBar> m_bar;
};
