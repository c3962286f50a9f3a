#pragma once

// CMediaService: the answering side of orvia-avsvc. Each request message is
// checked (its size must be exactly that of its command) and answered by one
// reply message; frames and sound chunks are copied to offset 0 of the shared
// memory, which Open creates exclusively under the channel's name, mode 0600,
// sized for one frame and one sound chunk (docs/formats/media-service.md).

#include "media/decoders/AudioBlock.h"
#include "media/decoders/AvService.h"
#include "media/service/MediaServiceProtocol.h"
#include "platform/ipc/SharedMemory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

class CMediaService
{
public:
    // `decoder` decodes the movie; `channel` names the shared memory.
    CMediaService(IAvService& decoder, std::string channel);

    // Answers one request into `reply`; false once the service is to end
    // (after Shutdown, whose reply is still sent).
    bool Answer(const uint8_t* request, size_t size, std::vector<uint8_t>& reply);

private:
    HRESULT Open(const std::string& path, uint32_t& mappedBytes);
    HRESULT Fetch(int32_t frame);
    HRESULT NextAudioChunk(uint32_t& chunkBytes);
    // Answers a getter: the HRESULT and, when it succeeded, the value.
    static void Reply(std::vector<uint8_t>& reply, HRESULT result, const uint32_t* value = nullptr);

    IAvService& m_decoder;
    std::string m_channel;
    SharedMemory m_memory;
    uint64_t m_frameBytes = 0;
    CAudioBlock m_audio;
    bool m_audioExtracted = false;
    size_t m_audioSent = 0;
};

} // namespace orvia
