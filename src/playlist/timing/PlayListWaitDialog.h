#pragma once

// CPlayListWaitDialog: the "Wait for Input" dialog a playlist shows while
// a line waits: it shows the wait's text, takes the keys (a key wait ends
// with any key but Escape; Escape cancels every wait and stops the
// playlist; keys are ignored while automation edits the lines), ends a GPI
// wait when its event is set, a time-code wait when the playlist's clock
// reaches the target and a delay when its time has passed, and a click on
// the panel's Stop button cancels it. It also closes when its wait's event
// is set from elsewhere (the take completed). Ending with OK sets the
// wait's event.

#include "playlist/timing/PlayListWaitParams.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace orvia::playlist {

class CPlayListWaitDialog : public QDialog
{
public:
    struct Links
    {
        // The playlist's current time code (time-code waits).
        std::function<CPlayListTimeCode()> now;
        // Whether automation holds the modify lock.
        std::function<bool()> modifyLocked;
        // The wait was cancelled: the playlist stops.
        std::function<void()> cancelled;
    };

    CPlayListWaitDialog(QWidget* parent, std::shared_ptr<CPlayListWaitParams> params, Links links);
    ~CPlayListWaitDialog() override;

    // A key from the panel or the automation's release (a virtual key).
    void TakeKey(int32_t virtualKey);
    const CPlayListWaitParams& Params() const { return *m_params; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void Tick();
    void Release();

    std::shared_ptr<CPlayListWaitParams> m_params;
    Links m_links;
    QLabel* m_text = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_eventWatch = nullptr;
    bool m_firstTick = true;
};

} // namespace orvia::playlist
