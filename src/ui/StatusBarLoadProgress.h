#pragma once

// CStatusBarLoadProgress: a long load's progress (a flipbook's sequence, its
// reload, its record) on the main window's status bar: the progress shows
// over the position pane, range 0 to 10, and goes when the load ends. The
// application publishes it as the loads' orvia::ILoadProgress while the
// main window exists.
//
// Calls from the user-interface thread show at once (a load pumps no
// messages between its steps); calls from other threads are handed to the
// user-interface thread.

#include "objects2d/ports/LoadProgress.h"

#include <QPointer>

#include <functional>

class COrviaStatusBar;

class CStatusBarLoadProgress : public orvia::ILoadProgress
{
public:
    // The range of a load's position.
    static constexpr int32_t kRange = 10;

    explicit CStatusBarLoadProgress(COrviaStatusBar& bar);

    // The text in the first pane, the bar showing the wait cursor.
    void BeginLoad(const QString& text) override;
    void SendProgress(int32_t position) override;
    void EndProgress() override;

private:
    void RunOnUiThread(std::function<void(COrviaStatusBar&)> step);

    QPointer<COrviaStatusBar> m_bar;
};
