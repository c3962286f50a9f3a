#include "app/OperatorDialogsSetup.h"

#include "mainframe/ports/KeyPauseDialog.h"
#include "platform/services/ServiceSlot.h"
#include "output/ports/VideoCaptureDialog.h"
#include "ui/eventdialogs/KeyPauseDialogRunner.h"
#include "ui/sdboard/VideoCaptureDialogRunner.h"

#include <memory>

namespace orvia::app {

namespace {

struct OperatorDialogs
{
    std::unique_ptr<CKeyPauseDialogRunner> keyPause;
    std::unique_ptr<CVideoCaptureDialogRunner> videoCapture;
};

OperatorDialogs& OperatorDialogsOfProcess()
{
    static OperatorDialogs dialogs;
    return dialogs;
}

} // namespace

void InstallOperatorDialogs(QWidget* parent, std::function<IFrameBufferManager*()> managers)
{
    OperatorDialogs& dialogs = OperatorDialogsOfProcess();
    dialogs.keyPause = std::make_unique<CKeyPauseDialogRunner>(parent);
    InstallService<IKeyPauseDialog>(dialogs.keyPause.get());
    dialogs.videoCapture = std::make_unique<CVideoCaptureDialogRunner>(parent, std::move(managers));
    InstallService<IVideoCaptureDialog>(dialogs.videoCapture.get());
}

void RemoveOperatorDialogs()
{
    InstallService<IKeyPauseDialog>(nullptr);
    InstallService<IVideoCaptureDialog>(nullptr);
    OperatorDialogsOfProcess() = OperatorDialogs();
}

} // namespace orvia::app
