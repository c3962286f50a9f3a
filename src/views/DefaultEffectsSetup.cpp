#include "views/DefaultEffectsSetup.h"

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "output/ports/OutputCutEffect.h"
#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/MfcglView.h"
#include "views/ports/DefaultEffectsDialog.h"

namespace orvia::views {

namespace {

constexpr int32_t kApplied = 0;
constexpr int32_t kNotApplied = 1;
constexpr int32_t kSaveTheCurrentOutput = -1;

// The recorded macro's lines for one default effect of the current output:
// its type, duration, fade and direction, in the script's effect object.
void RecordDefaultEffect(const IOutputCutEffect* effect, bool in)
{
    if (!effect)
        return;
    RecordMacroLine(QStringLiteral("With FrameBuffer(ActiveFrameBuffer).Effect(\"Default\", %1)")
                        .arg(in ? QStringLiteral("true") : QStringLiteral("false")));
    RecordMacroLine(QStringLiteral("\t.Type %1").arg(VBScriptString(effect->GetName())));
    RecordMacroLine(QStringLiteral("\t.Duration %1").arg(effect->GetLength()));
    if (effect->HasParameters()) {
        RecordMacroLine(QStringLiteral("\t.Fade %1").arg(effect->GetFade() ? 1 : 0));
        const QString direction = effect->GetDirection();
        if (!direction.isEmpty())
            RecordMacroLine(QStringLiteral("\t.Direction %1").arg(VBScriptString(direction)));
    }
    RecordMacroLine(QStringLiteral("End With"));
}

} // namespace

int32_t SetupDefaultEffects(CMfcglView& view)
{
    CFrameBuffer* buffer = view.GetFrameBuffer();
    CTimelineDoc* document = view.GetDocument();
    auto* manager = document ? dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    if (!buffer || !manager)
        return E_POINTER;
    // Effects are set up only on an output whose picture has a size.
    if (buffer->GetWidth() <= 0 || buffer->GetHeight() <= 0)
        return E_INVALIDARG;
    IDefaultEffectsDialog* dialog = Service<IDefaultEffectsDialog>();
    if (!dialog || !dialog->Run(*document, *buffer, &view))
        return kNotApplied;
    const int32_t count = manager->GetOutputCount();
    for (int32_t number = 1; number <= count; ++number) {
        if (CFrameBuffer* output = manager->FindFrameBuffer(number))
            output->SetupEffect(nullptr);
    }
    // The current output is not always among the numbered ones (the canvas's own).
    if (buffer->GetNumber() < 1 || buffer->GetNumber() > count)
        buffer->SetupEffect(nullptr);
    COutputStartupServices(*manager).LoadDefaultCutEffects(false, kSaveTheCurrentOutput);
    if (IsMacroRecording()) {
        RecordDefaultEffect(buffer->GetDefaultCutEffect(true), false);
        RecordDefaultEffect(buffer->GetDefaultCutEffect(false), true);
    }
    return kApplied;
}

void RunDefaultEffectsSetup(CMfcglView& view, uint32_t command)
{
    (void)command;
    SetupDefaultEffects(view);
}

} // namespace orvia::views
