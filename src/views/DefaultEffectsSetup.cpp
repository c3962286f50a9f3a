#include "views/DefaultEffectsSetup.h"

#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"
#include "views/ports/DefaultEffectsDialog.h"

namespace orvia::views {

namespace {

constexpr int32_t kApplied = 0;
constexpr int32_t kNotApplied = 1;
constexpr int32_t kSaveTheCurrentOutput = -1;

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
    return kApplied;
}

void RunDefaultEffectsSetup(CMfcglView& view, uint32_t command)
{
    (void)command;
    SetupDefaultEffects(view);
}

} // namespace orvia::views
