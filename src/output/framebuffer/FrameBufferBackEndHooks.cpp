// What the base buffer answers to the hooks a back-end overrides when it
// has a board, a render context of its own or a slave side: an output
// without them has nothing to swap, lock to, transcode or show, and answers
// false, 0 or nothing.

#include "output/framebuffer/FrameBuffer.h"

#include <QString>

namespace orvia {

bool CFrameBuffer::SetGenlock(int32_t source)
{
    (void)source;
    return false;
}

// The slave side of a linked pair's play: runs on the output play thread
// of a buffer with a clone parent, with its output scene manager, until
// the slave's part of the play is over. True when it played; the base
// has no slave side and answers false.
bool CFrameBuffer::PlaySlave(CSceneManager& manager)
{
    (void)manager;
    return false;
}

// The buffer's own off-screen render context: the base has none; a
// back-end with contexts answers its primary one, made first (for its
// standard) with `create` when there is none.
CPBufferContext* CFrameBuffer::GetRenderContext(bool create)
{
    (void)create;
    return nullptr;
}

// A render context of `width` x `height`, left current on the calling
// thread (a back-end with contexts: the primary one made to fit, the
// alternate one while a play runs on the primary); the base has none.
CPBufferContext* CFrameBuffer::GetCaptureContext(int32_t width, int32_t height)
{
    (void)width;
    (void)height;
    return nullptr;
}

// A second pixel buffer of `width` x `height` for captures beside the
// output's own context, left current; the base has none.
CPBufferContext* CFrameBuffer::GetAlternateContext(int32_t width, int32_t height)
{
    (void)width;
    (void)height;
    return nullptr;
}

bool CFrameBuffer::GetSerialNumber(QString* text) const
{
    if (text) {
        *text = QStringLiteral("N/A");
    }
    return false;
}

// Board hooks: a back-end with a board answers them; an output without
// one has nothing to swap, dump, clear, lock to or transcode.
// Vexo boards exchange their board numbers with a buffer of their kind.
bool CFrameBuffer::SwapBoard(CFrameBuffer* other)
{
    (void)other;
    return false;
}

bool CFrameBuffer::GetGenlock(int32_t* source) const
{
    (void)source;
    return false;
}

bool CFrameBuffer::SetGenlockEx(int32_t source, int32_t ignored)
{
    (void)ignored;
    return SetGenlock(source);
}

bool CFrameBuffer::PrepareTranscode(bool force)
{
    (void)force;
    return false;
}

bool CFrameBuffer::AdvancedSettings(void* parent)
{
    (void)parent;
    return false;
}

// The size of the buffer's own render context current on the calling
// thread (primary first); false with none current (the base has none).
bool CFrameBuffer::GetOwnContextSize(int32_t* width, int32_t* height) const
{
    (void)width;
    (void)height;
    return false;
}

bool CFrameBuffer::GetOutputPicture(std::vector<uint8_t>* pixels, int32_t width, int32_t height, uint32_t format) const
{
    (void)pixels;
    (void)width;
    (void)height;
    (void)format;
    return false;
}

// The start-up settings of the output's board (its record of the main
// frame's block); false when the board refuses them. An output without
// a board (the base, the virtual output) has none of them to apply.
bool CFrameBuffer::ApplyHardwareSettings(const HardwareSettingsRecord& record)
{
    (void)record;
    return true;
}

} // namespace orvia
