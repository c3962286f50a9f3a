// Fuzz target: overlay record streams as a client hands them to DrawList:
// the bytes as 32-bit little-endian words in an integer array handed by
// reference, through the root object's dispatch table, onto an overlay list
// of a faked canvas view. The list may hold no more shapes than whole records fit in the
// words, and the parse must end however large the stated count.

#include "FuzzSupport.h"

#include "automation/ports/OutputChannelHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/root/OverlayRecords.h"
#include "document/ITVElementList.h"
#include "platform/dispatch/Variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// The fewest words a record takes: a pixel square's kind, x, y, r and colour.
constexpr size_t kSmallestRecordWords = 5;

class FuzzView : public IOutputChannelHost
{
public:
    int32_t FrameBufferRole(int32_t) const override { return 7; }
    int32_t HighestFrameBufferNumber() const override { return -1; }
    bool ReleaseAllPauses() override { return false; }
    bool SelectFrameBuffer(int32_t) override { return false; }
    bool IsHardwarePlaying(int32_t) const override { return false; }
    int32_t WaitForNextFrame(int32_t) override { return -1; }
    bool LoadChannelSetup(int32_t, ChannelSetup*) override { return false; }
    void StoreChannelSetup(int32_t, const ChannelSetup&) override {}
    CITVElementList* ActiveCanvasOverlay(int32_t* width, int32_t* height) override
    {
        *width = 1920;
        *height = 1080;
        return &overlay;
    }
    void RepaintActiveCanvas() override {}

    CITVElementList overlay;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> words;
    std::vector<Variant> elements;
    for (size_t at = 0; at + 4 <= size; at += 4) {
        const uint32_t word = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8
                              | static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        words.push_back(word);
        elements.push_back(Variant::FromI4(static_cast<int32_t>(word)));
    }
    FuzzView view;
    InstallService<IOutputChannelHost>(&view);
    auto* root = new COrviaObject;
    // By reference, as an in-process caller hands it.
    Variant stream = Variant::FromTypedArray(VT_I4, std::move(elements));
    Variant result;
    root->InvokeByName(QStringLiteral("DrawList"), DISPATCH_METHOD, {Variant::FromTypedByRef(&stream)}, &result);
    root->Release();
    InstallService<IOutputChannelHost>(nullptr);

    const size_t most = words.empty() ? 0 : (words.size() - 1) / kSmallestRecordWords;
    if (static_cast<size_t>(view.overlay.Count()) > most)
        orvia::fuzz::Fail("%d shapes from %zu words", view.overlay.Count(), words.size());
    if (COverlayRecords::Parse(words, 1080).size() != static_cast<size_t>(view.overlay.Count()))
        orvia::fuzz::Fail("the list does not hold the parsed shapes");
    return 0;
}
