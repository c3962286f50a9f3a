// The canvas view's commands on the message file and on all outputs at
// once: Alt+F5 deletes the message file the canvas shows, Ctrl+Shift+PgUp
// starts outputs 1 to 4 together.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputDocument.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// The file status line's colours (0x00BBGGRR): RGB(0, 192, 0) and RGB(255, 64, 64).
constexpr uint32_t kMessageDeletedColour = 0x0000C000;
constexpr uint32_t kMessageNotDeletedColour = 0x004040FF;
// The outputs Start All starts.
constexpr int32_t kFirstStartedOutput = 1;
constexpr int32_t kLastStartedOutput = 4;

} // namespace

// Alt+F5: the message file of the canvas (in naming mode the message's
// own file) is deleted. With "CONFIRMONERASE" on, an existing file is
// deleted only after the operator confirms; a file that cannot be
// deleted is reported on the status line (and, with the confirmation on,
// in a message box). Afterwards, also when the operator cancels, the next
// keypad digit starts a new message number. A macro being recorded gets
// the command.
void CMfcglViewCommands::OnDeleteMessage(CMfcglView& view)
{
    CTimelineDoc* document = view.GetDocument();
    if (!document)
        return;
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const bool named = frame && frame->IsNamedMessageMode();
    const QString path = named ? document->GetMessageFile() : document->GetMessagePathName();
    const QString title = named ? CTimelineDoc::GetFileTitle(path, true)
                                : QString::asprintf("%d", document->GetMessageNumber());
    const bool confirm = frame && frame->Preferences().Get(orvia::PrefInt::ConfirmOnErase) != 0;
    const QFileInfo info(path);
    if (confirm && info.exists()) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("Delete Message?\n%1\nModified: %2, Size: %3 bytes")
                           .arg(path, info.lastModified().toString(QStringLiteral("ddd MMM d hh:mm:ss yyyy")))
                           .arg(info.size());
        request.caption = QStringLiteral("Confirm Delete - %1").arg(title);
        request.buttons = orvia::PromptButtons::OKCancel;
        request.icon = orvia::PromptIcon::Question;
        request.defaultAnswer = orvia::IDCANCEL;
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDOK) {
            document->SetNumberEntryRestart(true);
            return;
        }
    }
    // Whatever comes of the delete, the next keypad digit starts a new number.
    document->SetNumberEntryRestart(true);
    QFile file(path);
    QString error;
    if (!info.exists())
        error = QStringLiteral("The system cannot find the file specified.");
    else if (!file.remove())
        error = file.errorString();
    if (error.isEmpty()) {
        if (frame)
            frame->ShowColouredStatusText(QStringLiteral("%1 Deleted").arg(path), kMessageDeletedColour);
        view.RecordCommand(orvia::cmd::ID_DELETE_MESSAGE);
        return;
    }
    if (frame)
        frame->ShowColouredStatusText(QStringLiteral("%1 Cannot Delete").arg(path), kMessageNotDeletedColour);
    if (confirm) {
        orvia::PromptRequest request;
        request.text = error;
        request.caption = QStringLiteral("Cannot Delete Message!");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    }
}

// Ctrl+Shift+PgUp: while none of outputs 1 to 4 plays, each of them that
// exists is started in number order; the first that does not start ends
// the command. Once all started, the document's views hear that the
// outputs changed.
void CMfcglViewCommands::OnStartAllOutputs(CMfcglView& view)
{
    orvia::IFrameBufferManager* manager = view.GetFrameBufferMgr();
    if (!manager)
        return;
    std::vector<orvia::CFrameBuffer*> outputs;
    for (int32_t number = kFirstStartedOutput; number <= kLastStartedOutput; ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (!buffer)
            continue;
        if (buffer->IsPlaying())
            return;
        outputs.push_back(buffer);
    }
    for (orvia::CFrameBuffer* buffer : outputs) {
        if (!buffer->Play(false, -1))
            return;
    }
    if (orvia::IOutputDocument* document = manager->GetOutputDocument())
        document->UpdateAllViews(orvia::CFrameBuffer::kHintOutputsChanged, nullptr);
}
