#pragma once

// The playlist panel's state of take control, waits and settings
// (PlayListDialog.h), used only by the panel's own files.

#include "platform/messaging/MessageReceiver.h"
#include "playlist/executor/PlayListExecutor.h"
#include "playlist/executor/PlayListOutputs.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/settings/PlayListSettings.h"
#include "playlist/take/PlayListRunState.h"
#include "playlist/take/PlayListTakeControl.h"
#include "playlist/take/PlayListTakeKey.h"
#include "playlist/timing/PlayListTimeCode.h"
#include "playlist/timing/PlayListWaitDialog.h"
#include "playlist/timing/PlayListWaits.h"

#include <QPointer>

class QPushButton;

namespace orvia::playlist {

// The panel's side of a take, for its take control.
class CPlayListDialogTakeHost : public IPlayListTakeHost
{
public:
    explicit CPlayListDialogTakeHost(CPlayListDialog& panel) : m_panel(panel) {}
    bool HasMainFrame() override;
    bool IsExecutorRunning() override;
    bool IsCurrentBufferBusy() override;
    bool HasCurrentBuffer() override;
    bool IsContinueRequested() override;
    void RequestContinue() override;
    bool IsMessageBoxUp() override;
    void DismissMessageBoxes() override;
    void ExecuteTake() override;
    bool MoveCue(int32_t direction) override;
    void RefreshTakeState() override;

private:
    CPlayListDialog& m_panel;
};

struct CPlayListDialog::Data
{
    explicit Data(CPlayListDialog& panel);

    CPlayListDialog& panel;
    std::shared_ptr<PlayListRunState> state = std::make_shared<PlayListRunState>();
    CPlayListSettings settings;
    CPlayListDialogTakeHost takeHost;
    CPlayListTakeControl take;
    CPlayListWaits waits;
    CPlayListOutputs outputs;
    std::unique_ptr<CPlayListExecutor> executor;
    QPointer<CPlayListWaitDialog> waitDialog;
    CPlayListDoc* document = nullptr;
    float frameRate = 29.97F;
    CPlayListTimeCode now;
    CPlayListTimeCode playStart;
    // The canvas's LIVE rendering, put back when the run ends.
    bool liveBeforeRun = false;
    bool liveTaken = false;
    bool gpiLine = false;
    int32_t cueLine = 0;
    QPushButton* play = nullptr;
    QPushButton* takeButton = nullptr;
    QPushButton* stop = nullptr;
    QPushButton* configuration = nullptr;
    std::unique_ptr<CPlayListTakeKey> takeKey;
    // Last: no message reaches a half-destroyed panel.
    MessageReceiver receiver;
};

} // namespace orvia::playlist
