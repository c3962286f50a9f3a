// CFrameBufferExternal: the device's own live inputs as texture sources of
// the buffer, made when it opens and taken away before it closes.

#include "output/external/framebuffer/FrameBufferExternal.h"

#include "output/TextureSourceList.h"
#include "output/external/ExternalStreamingInputs.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/StreamingVideoCaller.h"
#include "output/external/StreamingVideoTextureSource.h"
#include "output/external/framebuffer/FrameBufferExternalPrivate.h"

namespace orvia {

void CFrameBufferExternal::OnBoardOpened()
{
    CFrameBufferExternalCaller* device = Device();
    if (!device)
        return;
    const int32_t count = device->GetStreamingVideoCount();
    for (int32_t i = 0; i < count; ++i) {
        CStreamingVideoCaller* stream = nullptr;
        if (Failed(device->GetStreamingVideoInterface(i, &stream)) || !stream)
            continue;
        QString defaultName;
        const QString name = CaptureStreamName(*stream, i + 1, &defaultName);
        auto source = std::make_unique<CStreamingVideoTextureSource>(name, defaultName, stream);
        GetTextureSources().Add(source.get());
        m_data->captureSources.push_back(std::move(source));
    }
}

void CFrameBufferExternal::OnBoardClosing()
{
    for (auto& source : m_data->captureSources)
        GetTextureSources().Remove(source.get());
    m_data->captureSources.clear();
}

} // namespace orvia
