#include "gl/PBufGL.h"

#include "gl/GLSelect.h"

bool CPBufGL::MakeCurrent(void* context, void* device)
{
    return SwitchContext(context, device, ContextTypePBuf, true);
}

bool CPBufGL::AlphaSupported(void* device)
{
    if (!device)
        return true;
    const orvia::HostDevice* surface = Device(device);
    return surface->HasAlpha() || (surface->pixelFormat != 0 && surface->format.colorBits == 32);
}
