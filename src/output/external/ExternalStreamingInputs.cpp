#include "output/external/ExternalStreamingInputs.h"

#include "output/TextureSourceList.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/StreamingVideo.h"
#include "output/external/StreamingVideoTextureSource.h"
#include "output/external/abi/OrviaDeviceLibrary.h"

#include <QString>

namespace orvia {

QString CaptureStreamName(IStreamingVideo& stream, int32_t number, QString* defaultName)
{
    const QString fallback = QStringLiteral("Capture Stream %1").arg(number);
    if (defaultName)
        *defaultName = fallback;
    char16_t text[ORVIA_DEV_TEXT_UNITS] = {};
    if (stream.GetName(text) < 0)
        return fallback;
    text[ORVIA_DEV_TEXT_UNITS - 1] = 0;
    const QString own = QString::fromUtf16(text);
    return own.isEmpty() ? fallback : own;
}

CExternalStreamingInputs::CExternalStreamingInputs(CExternalLibrarySet& libraries, SourceListLookup lookup)
    : m_libraries(libraries), m_lookup(std::move(lookup))
{
    m_libraries.SetUnloadListener([this] { ReleaseSources(); });
}

CExternalStreamingInputs::~CExternalStreamingInputs()
{
    m_libraries.SetUnloadListener({});
    ReleaseSources();
}

void CExternalStreamingInputs::StartInputs(int32_t frameBuffer)
{
    if (CTextureSourceList* list = m_lookup(frameBuffer))
        list->BeginUseAll();
}

void CExternalStreamingInputs::StopInputs(int32_t frameBuffer)
{
    if (CTextureSourceList* list = m_lookup(frameBuffer))
        list->EndUseAll();
}

void CExternalStreamingInputs::BeginFrame(int32_t frameBuffer)
{
    if (CTextureSourceList* list = m_lookup(frameBuffer))
        list->LockAll();
}

void CExternalStreamingInputs::EndFrame(int32_t frameBuffer)
{
    if (CTextureSourceList* list = m_lookup(frameBuffer))
        list->UnlockAll();
}

void CExternalStreamingInputs::MakeSources()
{
    if (m_made)
        return;
    m_made = true;
    for (const auto& [number, stream] : m_libraries.GetStreamingVideoTable()) {
        QString defaultName;
        const QString name = CaptureStreamName(*stream, number + 1, &defaultName);
        m_sources.push_back(std::make_unique<CStreamingVideoTextureSource>(name, defaultName, stream));
    }
}

int32_t CExternalStreamingInputs::AttachInputs(int32_t frameBuffer)
{
    std::lock_guard hold(m_sourcesLock);
    CTextureSourceList* list = m_lookup(frameBuffer);
    if (!list)
        return 0;
    m_libraries.LoadExternalLibraries();
    MakeSources();
    int32_t added = 0;
    for (const auto& source : m_sources)
        added += list->Add(source.get()) ? 1 : 0;
    m_attached.insert(frameBuffer);
    return added;
}

void CExternalStreamingInputs::DetachInputs(int32_t frameBuffer)
{
    std::lock_guard hold(m_sourcesLock);
    if (m_attached.erase(frameBuffer) == 0)
        return;
    if (CTextureSourceList* list = m_lookup(frameBuffer)) {
        for (const auto& source : m_sources)
            list->Remove(source.get());
    }
}

void CExternalStreamingInputs::ReleaseSources()
{
    std::lock_guard hold(m_sourcesLock);
    for (int32_t frameBuffer : m_attached) {
        if (CTextureSourceList* list = m_lookup(frameBuffer)) {
            for (const auto& source : m_sources)
                list->Remove(source.get());
        }
    }
    m_attached.clear();
    m_sources.clear();
    m_made = false;
}

} // namespace orvia
