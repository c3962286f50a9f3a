#include "output/sync/SyncXfer.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"

#include <algorithm>
#include <map>

namespace orvia {

CSyncXfer::CSyncXfer(const std::vector<SyncXferData>& records)
{
    if (!records.empty())
        Build(records);
}

bool CSyncXfer::Build(const std::vector<SyncXferData>& records)
{
    m_members.clear();
    if (records.empty())
        return false;
    // One member per key: the first record that holds it.
    std::map<int32_t, SyncXferData> byKey;
    for (const SyncXferData& record : records)
        byKey.emplace(record.orderKey, record);
    // The canvas's surfaces on this system carry alpha: the members draw
    // in ascending key order, each over the ones before.
    for (const auto& [key, record] : byKey)
        m_members.push_back(record);
    return true;
}

int32_t CSyncXfer::MemberFrame(const SyncXferData& member, int32_t frame)
{
    const bool loops = member.entry && member.entry->loop != 0;
    int32_t shown = frame - member.startOffset;
    if (shown < 0)
        shown = 0;
    else if (loops && shown > member.entry->length)
        shown = member.entry->length;
    return shown;
}

uint32_t CSyncXfer::DrawFlags(size_t count, int32_t drawn)
{
    if (count <= 1)
        return kDrawAlone;
    return drawn == 0 ? kDrawFirst : kDrawLater;
}

bool CSyncXfer::Transfer(int32_t frame)
{
    if (m_members.empty())
        return false;
    IOutputCanvasView* view = nullptr;
    for (const SyncXferData& member : m_members)
        if (member.frameBuffer && (view = member.frameBuffer->GetCanvasView()) != nullptr)
            break;
    int32_t drawn = 0;
    for (const SyncXferData& member : m_members) {
        CFrameBuffer* output = member.frameBuffer;
        if (!output)
            continue;
        const int32_t shown = MemberFrame(member, frame);
        IOutputCanvasView* own = output->GetCanvasView();
        if (!own && view)
            output->SetCanvasView(view);
        const SyncEffectEntry* entry = member.entry;
        const bool switchedOn = entry && entry->isEnabled && entry->enable && !entry->isEnabled();
        if (switchedOn)
            entry->enable(true);
        output->SetCurrentFrame(shown);
        output->DrawToView(DrawFlags(m_members.size(), drawn++));
        if (switchedOn)
            entry->enable(false);
        if (!own && view)
            output->SetCanvasView(nullptr);
        if (view && view->IsLiveRendering()) {
            output->SetCueFrame(shown);
            output->RenderToOutput();
        }
    }
    return true;
}

} // namespace orvia
