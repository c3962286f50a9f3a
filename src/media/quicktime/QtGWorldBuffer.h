#pragma once

// CQtGWorldBuffer: the offscreen world a QuickTime movie draws its frames
// into, owned by the decoder (CQtInProc): made in the movie's size, its
// pixels locked, made the current port and attached to the movie. Every
// QuickTime result comes back as an HRESULT (IQuickTime::GetErrorHResult).

#include "media/quicktime/QuickTimeAtomic.h"

namespace orvia::qt {

class CQtGWorldBuffer
{
public:
    CQtGWorldBuffer() = default;
    ~CQtGWorldBuffer();
    CQtGWorldBuffer(const CQtGWorldBuffer&) = delete;
    CQtGWorldBuffer& operator=(const CQtGWorldBuffer&) = delete;

    void SetQuickTime(IQuickTimeAtomic* quickTime) { m_quickTime = quickTime; }
    // Depth 32: a 32-bit ARGB world; any other depth a world of that depth.
    HRESULT Create(int32_t width, int32_t height, int32_t depth);
    // Unlock, then Dispose; the first failure.
    HRESULT Release();
    HRESULT Lock();
    HRESULT Unlock();
    HRESULT MakeCurrent();
    HRESULT AttachToMovie(Movie movie);
    HRESULT Dispose();

    Ptr GetBaseAddress() const { return m_baseAddress; }

private:
    HRESULT LastResult();

    IQuickTimeAtomic* m_quickTime = nullptr;
    GWorldPtr m_world = nullptr;
    PixMapHandle m_pixMap = nullptr;
    Ptr m_baseAddress = nullptr;
};

} // namespace orvia::qt
