#include "media/quicktime/QtGWorldBuffer.h"

namespace orvia::qt {

CQtGWorldBuffer::~CQtGWorldBuffer()
{
    Unlock();
    Dispose();
}

HRESULT CQtGWorldBuffer::LastResult()
{
    return IQuickTime::GetErrorHResult(m_quickTime->GetMoviesError());
}

HRESULT CQtGWorldBuffer::Create(int32_t width, int32_t height, int32_t depth)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    const Rect bounds{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    const OSErr made = depth == 32 ? m_quickTime->QTNewGWorld(&m_world, k32ARGBPixelFormat, &bounds)
                                   : m_quickTime->NewGWorld(&m_world, static_cast<int16_t>(depth), &bounds);
    if (made != noErr)
        return IQuickTime::GetErrorHResult(made);
    m_pixMap = m_quickTime->GetGWorldPixMap(m_world);
    return LastResult();
}

HRESULT CQtGWorldBuffer::Release()
{
    const HRESULT unlocked = Unlock();
    const HRESULT disposed = Dispose();
    return Failed(unlocked) ? unlocked : disposed;
}

HRESULT CQtGWorldBuffer::Lock()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_pixMap)
        return E_POINTER;
    m_quickTime->LockPixels(m_pixMap);
    const HRESULT locked = LastResult();
    if (Failed(locked))
        return locked;
    m_baseAddress = m_quickTime->GetPixBaseAddr(m_pixMap);
    return LastResult();
}

HRESULT CQtGWorldBuffer::Unlock()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_pixMap)
        return S_FALSE;
    m_quickTime->UnlockPixels(m_pixMap);
    m_baseAddress = nullptr;
    return LastResult();
}

HRESULT CQtGWorldBuffer::Dispose()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_world)
        return S_FALSE;
    m_quickTime->DisposeGWorld(m_world);
    m_world = nullptr;
    m_pixMap = nullptr;
    m_baseAddress = nullptr;
    return LastResult();
}

HRESULT CQtGWorldBuffer::MakeCurrent()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_world)
        return E_POINTER;
    m_quickTime->SetGWorld(m_world, nullptr);
    return LastResult();
}

HRESULT CQtGWorldBuffer::AttachToMovie(Movie movie)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_world)
        return E_POINTER;
    m_quickTime->SetMovieGWorld(movie, m_world, m_quickTime->GetGWorldDevice(m_world));
    return LastResult();
}

} // namespace orvia::qt
