#pragma once

// CExternalStreamingInputs: the live inputs of the device libraries
// (the library set's streaming-video table) as texture sources of the
// outputs, and the per-play and per-frame steps of every output's texture
// sources (IStreamingInputs). The sources of the table are made on first
// need, one per input, named by the input ("Capture Stream " and its number
// from 1, or the input's own name), and registered with each output that
// attaches them; before the libraries unload they are taken out of every
// output and deleted, so that no source outlives its stream.
//
// Attach and detach run on the user-interface thread (outputs open and
// close there); the play and frame steps on the outputs' play threads.
// `m_sourcesLock` guards the sources and the attached outputs.

#include "output/ports/StreamingInputs.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace orvia {

class CExternalLibrarySet;
class CStreamingVideoTextureSource;
class CTextureSourceList;

class CExternalStreamingInputs : public IStreamingInputs
{
public:
    // The texture sources of frame buffer `number`, or null when it is gone.
    using SourceListLookup = std::function<CTextureSourceList*(int32_t number)>;

    CExternalStreamingInputs(CExternalLibrarySet& libraries, SourceListLookup lookup);
    ~CExternalStreamingInputs() override;
    CExternalStreamingInputs(const CExternalStreamingInputs&) = delete;
    CExternalStreamingInputs& operator=(const CExternalStreamingInputs&) = delete;

    void StartInputs(int32_t frameBuffer) override;
    void StopInputs(int32_t frameBuffer) override;
    void BeginFrame(int32_t frameBuffer) override;
    void EndFrame(int32_t frameBuffer) override;
    int32_t AttachInputs(int32_t frameBuffer) override;
    void DetachInputs(int32_t frameBuffer) override;

    // Takes every source out of every output and deletes them (the
    // libraries are about to unload).
    void ReleaseSources();

private:
    void MakeSources();

    CExternalLibrarySet& m_libraries;
    SourceListLookup m_lookup;
    std::mutex m_sourcesLock;
    std::vector<std::unique_ptr<CStreamingVideoTextureSource>> m_sources;
    std::set<int32_t> m_attached;
    bool m_made = false;
};

// "Capture Stream " and `number` (from 1), replaced by the stream's own
// name when it answers one.
class IStreamingVideo;
QString CaptureStreamName(IStreamingVideo& stream, int32_t number, QString* defaultName);

} // namespace orvia
