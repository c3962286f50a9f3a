// CFrameBufferKor: stills to the board, and the frames a play draws, each
// read back into the preload source for the board's field writer.

#include "output/sdboard/FrameBufferKor.h"

#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/sdboard/BlixInterface.h"
#include "output/OutputConsumer.h"
#include "scene/ports/ModifierKeys.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

constexpr uint32_t kStillBgra = kFrameFormatBgra;
constexpr uint32_t kStillRgba = kFrameFormatRgba;
constexpr uint32_t kStillFreeFrameWaitMs = 100;
// Lines beyond the picture a board read may fill.
constexpr int32_t kStillSpareLines = 7;

} // namespace

bool CFrameBufferKor::WriteStill(const uint32_t* pixels)
{
    if (!m_interface || !m_interface->IsBooted())
        return false;
    if (GetPixelFormat() == kStillBgra)
        m_interface->SendBgraMode();
    if (!IsPreview()) {
        m_interface->SendCommand("\\PB\\N\\\\");
        m_interface->SendCommand("\\PB\\\\");
    }
    return m_interface->WriteFrame(pixels, false);
}

bool CFrameBufferKor::ShowPicture(const uint8_t* pixels)
{
    // A play of the board's own (a cut effect out of field memory) owns it.
    if (IsRunning() || IsHardwareBusy() || !m_interface)
        return false;
    if (ShowCrawlRollOnBoard(pixels))
        return true;
    if (IsAnotherOutputPlaying()) {
        if (pixels)
            return PlayStillThroughFieldMemory(reinterpret_cast<const uint32_t*>(pixels));
        const size_t offset = m_interface->Is625Lines() ? static_cast<size_t>(GetWidth()) : 0;
        return PlayStillThroughFieldMemory(m_still.data() + offset);
    }
    // A still replaces the crawl or roll the board scrolls by itself.
    if (m_interface->IsTransferPlaying())
        m_interface->StopTransferPlayback();
    if (!pixels) {
        // The still buffer, one line down on a 625-line board.
        const size_t offset = m_interface->Is625Lines() ? static_cast<size_t>(GetWidth()) : 0;
        return WriteStill(m_still.data() + offset);
    }
    std::memcpy(m_frame.data(), pixels, m_frame.size() * sizeof(uint32_t));
    return WriteStill(m_frame.data());
}

void CFrameBufferKor::ReadBoardPicture(uint32_t* pixels, uint32_t format) const
{
    const size_t count = m_frame.size();
    if (!m_interface || !m_interface->ReadFrame(pixels)) {
        std::fill(pixels, pixels + count, 0u);
        return;
    }
    // The board holds the output's byte order; the other order swaps red and blue.
    const uint32_t boardFormat = GetPixelFormat() == kStillBgra ? kStillBgra : kStillRgba;
    if (format == boardFormat)
        return;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

bool CFrameBufferKor::GetOutputPicture(std::vector<uint8_t>* pixels, int32_t width, int32_t height,
                                       uint32_t format) const
{
    if (!pixels || width < 1 || height < 1
        || static_cast<size_t>(width) * static_cast<size_t>(height) != m_frame.size())
        return false;
    // While the board plays out of field memory its picture cannot be read.
    if (m_interface && m_interface->IsFieldPlaybackRunning())
        return false;
    // Read in whole lines of the board's raster: a 625-line read takes 575.
    std::vector<uint32_t> picture(static_cast<size_t>(width) * static_cast<size_t>(height + kStillSpareLines), 0u);
    ReadBoardPicture(picture.data(), format);
    pixels->resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::memcpy(pixels->data(), picture.data(), pixels->size());
    return true;
}

bool CFrameBufferKor::ReadOutputImage(uint8_t* pixels, size_t bytes)
{
    std::vector<uint8_t> picture;
    if (!pixels || !GetOutputPicture(&picture, GetWidth(), GetHeight(), GetPixelFormat()) || picture.size() != bytes)
        return false;
    std::memcpy(pixels, picture.data(), bytes);
    return true;
}

bool CFrameBufferKor::ShowCrawlRollOnBoard(const uint8_t* pixels)
{
    const IModifierKeys* keys = Service<IModifierKeys>();
    if (!keys || !keys->IsShiftHeld() || !m_interface->IsBooted())
        return false;
    // The message's frame goes under the scrolling text once: through field
    // memory when the output has a cut effect (the effect, frame by frame;
    // the still when it has no frames), else as a still.
    const size_t offset = m_interface->Is625Lines() ? static_cast<size_t>(GetWidth()) : 0;
    const uint32_t* still = pixels ? reinterpret_cast<const uint32_t*>(pixels) : m_still.data() + offset;
    const bool throughFieldMemory = GetCutEffectIn() != nullptr;
    return m_interface->TransferToBoard(throughFieldMemory, [this, still](bool fieldMemory) {
        if (fieldMemory)
            return PlayThroughFieldMemory(nullptr, false) || PlayStillThroughFieldMemory(still);
        std::memcpy(m_frame.data(), still, m_frame.size() * sizeof(uint32_t));
        return WriteStill(m_frame.data());
    });
}

FrameStart CFrameBufferKor::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    m_drawingItems = step.items != nullptr;
    // The scene manager's play draws in the board's play context (unless it
    // brought one): DeliverFrame reads the frame back from it.
    if (m_drawingItems && m_interface)
        m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    // The software play of the canvas message: its frame drawn and read
    // back into the preload source as the board's own play draws it (the
    // writer frees a frame each frame it shows).
    if (!m_drawingItems && m_boardStarted && m_preloadSource)
        RenderBoardFrame(step.frame);
    return CSimulatedFrameBuffer::BeginOutputFrame(step, target);
}

bool CFrameBufferKor::DeliverFrame(const OutputFrame& frame)
{
    const bool delivered = CSimulatedFrameBuffer::DeliverFrame(frame);
    // The frame is drawn on the play's context, current here: read back
    // bottom row first, as the board takes it, into a frame of the preload
    // source, which hands it on in order to the board.
    if (!m_drawingItems || frame.width != GetWidth() || frame.height != GetHeight() || !m_preloadSource)
        return delivered;
    if (m_boardStarted && !m_cutEffectPlayed)
        m_cutEffectPlayed = HasCutEffectNow();
    CCaptureFrameItem* item = m_preloadSource->GetFreeFrame();
    // While the board plays, the writer frees a frame each frame it shows.
    while (!item && m_boardStarted && !IsCancelRequested()) {
        m_preloadSource->WaitForReturnedFrame(kStillFreeFrameWaitMs);
        item = m_preloadSource->GetFreeFrame();
    }
    if (!item)
        return delivered;
    const uint32_t format = GetPixelFormat() == kStillBgra ? kStillBgra : kStillRgba;
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, frame.width, frame.height, format, GL_UNSIGNED_BYTE, item->GetPixels());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    item->SetFrameNumber(frame.frame);
    m_preloadSource->QueueFrame(item);
    return delivered;
}

} // namespace orvia
