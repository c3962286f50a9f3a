#pragma once

// ICompressionDialogs: the compressor chooser an interactive AVI export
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
    int32_t codec = -1; // index into the list shown
};

class ICompressionDialogs
{
public:
    virtual ~ICompressionDialogs() = default;
    // The AVI compressor, from the compressor names (row 0 uncompressed),
    // `current` selected first. Not accepted: the export is cancelled.
    virtual CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current) = 0;
};

} // namespace orvia
