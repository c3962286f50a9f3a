// The main frame's side of a playlist run beyond its reads and takes: a
// line's cut transitions set up on the current output before its take
// (UWM_SCENE_CUT_EFFECTS, wParam 3), and the waits for a key or a GPI input
// that a run's thread asks for (UWM_WAIT_ON_UI).

#include "mainframe/MainFrame.h"

#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectParams.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "mainframe/PlaylistLineTransitions.h"
#include "mainframe/ports/KeyPauseDialog.h"
#include "events/gpi/GPIPin.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

// A GPI wait answers 0 however it ended.
constexpr int32_t kGpiWaitAnswer = 0;

} // namespace

int32_t CMainFrame::OnApplyLineTransitions(const PlaylistLineTransitions& line)
{
    CFrameBuffer* buffer = CurrentFrameBuffer();
    return buffer ? ApplyLineTransitions(*buffer, line) : 0;
}

int32_t CMainFrame::ApplyLineTransitions(CFrameBuffer& buffer, const PlaylistLineTransitions& line)
{
    if (line.pairName.isEmpty())
        return 0;
    const qsizetype slash = line.pairName.indexOf(QLatin1Char('/'));
    const QString in = (slash < 0 ? line.pairName : line.pairName.left(slash)).trimmed();
    const QString out = slash < 0 ? QString() : line.pairName.mid(slash + 1).trimmed();
    // The line's own parameters replace the kind's defaults the output made.
    const auto takeParams = [&buffer](bool outSide, const CCutEffectParams* params) {
        auto* effect = dynamic_cast<CCutEffect*>(buffer.GetDefaultCutEffect(outSide));
        if (!params || !effect || effect->GetName() != params->GetKind())
            return;
        const auto lock = buffer.LockCutEffects();
        effect->Params().CopyFrom(*params);
        effect->SetLength(params->m_nFrames);
    };
    bool applied = false;
    if (!in.isEmpty() && buffer.SetCutEffectIn(in)) {
        takeParams(false, line.inParams.get());
        applied = true;
    }
    if (!out.isEmpty() && buffer.SetCutEffectOut(out)) {
        takeParams(true, line.outParams.get());
        applied = true;
    }
    CLogger::Instance().Log(1, "Playlist", "FB%d line transitions %s: %s", buffer.GetNumber(),
                            line.pairName.toUtf8().constData(), applied ? "set" : "none made");
    return applied ? 1 : 0;
}

intptr_t CMainFrame::ServeWaitForInput(MessageCall& call)
{
    // The sender is blocked in its send until the wait ends: the pin lives.
    return OnWaitForInput(reinterpret_cast<const CGPIPin*>(call.lParam));
}

int32_t CMainFrame::OnWaitForInput(const CGPIPin* pin)
{
    if (!pin) {
        // Without a window to show (headless) the sequence goes on.
        IKeyPauseDialog* dialog = Service<IKeyPauseDialog>();
        return dialog ? dialog->WaitForKey() : IKeyPauseDialog::kResume;
    }
    if (CDialogLEGpioMgr* gpis = Service<CDialogLEGpioMgr>()) {
        const int32_t result = gpis->WaitForGPI(pin);
        CLogger::Instance().Log(1, "Playlist", "GPI %d wait ended: %d", static_cast<int>(pin->number), result);
    }
    return kGpiWaitAnswer;
}

} // namespace orvia
