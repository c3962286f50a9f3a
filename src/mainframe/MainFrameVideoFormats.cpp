// The outputs' video formats: each frame buffer's board record read at
// start-up and whenever a buffer takes a new message, written after the
// canvas resolution changes; a board without a record keeps the picture it
// has (the built-in standard of its kind and rate is logged).

#include "mainframe/MainFrame.h"

#include "core/ports/SdBoardController.h"
#include "document/TimelineDoc.h"
#include "mainframe/BoardVideoFormat.h"
#include "mainframe/ports/CanvasView.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <vector>

namespace orvia {

namespace {

// The buffer's import settings follow the preferences.
constexpr int32_t kVideoFormatsFromPreferences = -1;
constexpr const char* kVideoFormatsSaveFailure = "Failure creating registry entry for canvas resolution";

// The buffers a load or save handles, with their board numbers: for all,
// buffers 1, 2, ... up to the first number without one (a manager of the
// canvas buffer alone: buffer 0 as board 0); else buffer number + 1 alone.
struct VideoFormatsBoard
{
    CFrameBuffer* buffer = nullptr;
    int32_t board = 0;
};

int32_t VideoFormatsBoardOf(const CFrameBuffer& buffer)
{
    // The canvas buffer (no output) is board 0.
    return buffer.GetOutputIndex() < 0 ? 0 : buffer.GetOutputIndex() + 1;
}

std::vector<VideoFormatsBoard> VideoFormatsBoards(const IFrameBufferManager& manager, int32_t number)
{
    std::vector<VideoFormatsBoard> boards;
    const auto add = [&boards](ISceneOutput* output) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(output))
            boards.push_back({buffer, VideoFormatsBoardOf(*buffer)});
    };
    if (number >= 0) {
        add(manager.GetFrameBuffer(number + 1));
        return boards;
    }
    for (int32_t n = 1; manager.GetFrameBuffer(n); ++n)
        add(manager.GetFrameBuffer(n));
    if (boards.empty())
        add(manager.GetFrameBuffer(0));
    return boards;
}

BoardFamily VideoFormatsFamilyOf(const CFrameBuffer& buffer)
{
    if (buffer.IsHD())
        return BoardFamily::Hd;
    // A board of the older SD family answers its line count itself.
    return Service<ISdBoardController>() ? BoardFamily::OlderSd : BoardFamily::Sd;
}

// Without a record the buffer keeps the picture it has, the canvas standard
// its messages are made on; the built-in standard of its board is logged for
// the operator setting the board up.
void LogMissingVideoFormat(const CFrameBuffer& buffer, int32_t board, const CS& canvas)
{
    const ISdBoardController* boards = Service<ISdBoardController>();
    const int32_t lines = boards ? boards->LineCount(buffer.GetBoardNum()) : 0;
    const CS builtIn = BuiltInBoardStandard(VideoFormatsFamilyOf(buffer), lines, canvas.frameRate, canvas.IsWidescreen());
    CLogger::Instance().Log(3, "Main", "Board #%d has no video-format record (its built-in standard: %d x %d)", board,
                            builtIn.width, builtIn.height);
}

} // namespace

void CMainFrame::LoadVideoFormats(bool save, int32_t number, IFrameBufferManager* manager)
{
    if (!manager) {
        CTimelineDoc* document = Document();
        manager = document ? document->GetFrameBufferMgr() : nullptr;
    }
    if (!manager)
        return;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // A raster is bounded by the largest viewport the canvas view's context
    // gives (4096 without one).
    BoardRasterLimits limits;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    if (const ICanvasView* canvas = Service<ICanvasView>();
        canvas && canvas->GetMaximumViewport(&viewportWidth, &viewportHeight) && viewportWidth > 0 && viewportHeight > 0)
        limits = {viewportWidth, viewportHeight};
    for (const VideoFormatsBoard& entry : VideoFormatsBoards(*manager, number)) {
        CFrameBuffer& buffer = *entry.buffer;
        // Without a record a load leaves the buffer as it is.
        if (!save && !store.GetValue(BoardRecordKey(entry.board), QStringLiteral("VIDEOREZ X")) &&
            !store.GetValue(BoardRecordKey(entry.board), QStringLiteral("VIDEOREZ Y"))) {
            if (number < 0)
                LogMissingVideoFormat(buffer, entry.board, m_canvasStandard);
            continue;
        }
        CS start = m_canvasStandard;
        if (CPlayItem* item = buffer.GetCurrentItem())
            buffer.GetResolution(&start, item);
        if (save) {
            const QString description = QStringLiteral("%1 %2").arg(buffer.GetBoardType(), buffer.GetName());
            if (!WriteBoardVideoFormat(store, entry.board, start, buffer.GetImportPixelAspect(),
                                       buffer.GetImportStandardsConversion(), description)) {
                PromptRequest request;
                request.text = QString::fromLatin1(kVideoFormatsSaveFailure);
                orvia::ServiceOrDefault<PromptService>().Prompt(request);
            }
            continue;
        }
        // A setting the record does not hold is the preference's: the
        // buffer's negative value says so.
        if (const std::optional<BoardVideoFormat> format = ReadBoardVideoFormat(store, entry.board, start, limits)) {
            buffer.SetImportPixelAspect(format->importPixelAspect.value_or(kVideoFormatsFromPreferences));
            buffer.SetImportStandardsConversion(format->autoConversion.value_or(kVideoFormatsFromPreferences));
            CLogger::Instance().Log(3, "StatusText", "Restoring settings: Output for board #%d to (%d, %d)",
                                    entry.board, format->standard.width, format->standard.height);
            buffer.SetResolution(format->standard);
        }
    }
}

void CMainFrame::LoadVideoFormats(int32_t bufferIndex, IFrameBufferManager& manager)
{
    LoadVideoFormats(false, bufferIndex, &manager);
}

} // namespace orvia
