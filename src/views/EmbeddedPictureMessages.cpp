#include "views/EmbeddedPictureMessages.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace orvia::views {

namespace {

// The window's embedded pictures: those its last record listed in that
// record's order, then those embedded since, by key.
std::vector<C2DObjectPrimitive*> PicturesOf(CWindow2D& window)
{
    const auto& map = window.LegacyWindow().DisplayData().EmbeddedMap();
    std::vector<uint16_t> keys = CMyMapWordToObj<CMyBitmapDWord>::HashOrder(map.RecordOrder());
    map.ForEach([&keys](uint16_t key, const CMyDataTemp<CMyBitmapDWord>&) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    });
    std::vector<C2DObjectPrimitive*> pictures;
    for (const uint16_t key : keys) {
        const CMyDataTemp<CMyBitmapDWord>* entry = map.LookupEntry(key);
        CPrimitive* object = entry && entry->m_pData ? entry->m_pData->Value() : nullptr;
        if (auto* picture = dynamic_cast<C2DObjectPrimitive*>(object))
            pictures.push_back(picture);
    }
    return pictures;
}

intptr_t SizeOf(const EmbeddedPictures& request)
{
    uint64_t bytes = 0;
    if (request.picture)
        bytes = request.picture->GetMemorySize();
    else if (request.window)
        for (const C2DObjectPrimitive* picture : PicturesOf(*request.window))
            bytes += picture->GetMemorySize();
    constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<intptr_t>::max());
    return static_cast<intptr_t>(bytes < kLargest ? bytes : kLargest);
}

// Streams the pictures; a record that cannot be read ends the load (the
// pictures read so far keep what they read) and answers 0.
intptr_t Stream(CMfcglView& view, const std::vector<C2DObjectPrimitive*>& pictures, CArchive& archive)
{
    // A loaded picture's pixels become a texture: the view's context.
    const bool wasCurrent = view.IsContextCurrent();
    if (!wasCurrent)
        view.MakeCurrent();
    intptr_t answer = 1;
    try {
        for (C2DObjectPrimitive* picture : pictures)
            picture->SerializeEmbedded(archive);
    } catch (const CArchiveException&) {
        CLogger::Instance().Log(7, "Main", "An embedded picture's record cannot be read");
        answer = 0;
    }
    if (!wasCurrent && view.IsContextCurrent())
        view.ReleaseContext(true);
    return answer;
}

} // namespace

std::optional<intptr_t> ServeEmbeddedPictureMessage(CMfcglView& view, uint32_t message, MessagePayload* payload)
{
    if (message != msg::UWM_VIEW_EMBEDDED_SIZE && message != msg::UWM_VIEW_STREAM_EMBEDDED &&
        message != msg::UWM_VIEW_SERIALIZE_OBJECT)
        return std::nullopt;
    const EmbeddedPictures* request = PayloadValue<EmbeddedPictures>(payload);
    if (!request)
        return 0;
    if (message == msg::UWM_VIEW_EMBEDDED_SIZE)
        return SizeOf(*request);
    if (!request->archive)
        return 0;
    if (message == msg::UWM_VIEW_STREAM_EMBEDDED)
        return request->window ? Stream(view, PicturesOf(*request->window), *request->archive) : 0;
    // One picture named alone always stores.
    if (!request->picture || request->archive->IsLoading())
        return 0;
    return Stream(view, {request->picture}, *request->archive);
}

} // namespace orvia::views
