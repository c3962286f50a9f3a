#pragma once

// ICompressionDialogs: the compressor choosers an interactive movie export
// shows (the user-interface layer implements them; the application installs
// them as a service). Without the service an export keeps the codec its
// request names.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

struct CompressorChoice
{
    bool accepted = false;
    int32_t codec = -1;   // index into the list shown
    int32_t quality = -1; // index into the quality names (QuickTime), -1 none
};

class ICompressionDialogs
{
public:
    virtual ~ICompressionDialogs() = default;
    // The AVI compressor, from the compressor names (row 0 uncompressed).
    virtual CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current) = 0;
    // The QuickTime codec and quality ("QuickTime Compress").
    virtual CompressorChoice ChooseQuickTimeCompression(const std::vector<std::string>& codecs,
                                                        const std::vector<std::string>& qualities, int32_t codec,
                                                        int32_t quality) = 0;
};

} // namespace orvia
