#pragma once

// ICompressionDialogs: the compressor choosers an interactive export shows
// (the user-interface layer implements them; the application installs them
// as a service). Without the service an export keeps the codec its request
// names.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

struct CompressorChoice
{
    bool accepted = false;
    int32_t codec = -1; // index into the list shown
};

// A QuickTime codec as the choosers list it.
struct QuickTimeCodecName
{
    uint32_t type = 0; // four characters, first highest
    std::string name;
};

struct QuickTimeCodecChoice
{
    bool accepted = false;
    int32_t codec = -1;   // index into the codec list
    int32_t quality = -1; // index into the quality names
};

// What the standard compression dialog shows and gives back.
struct StandardCompressionSettings
{
    uint32_t codecType = 0;
    int32_t quality = 0; // 0 to 1024
    double frameRate = 0.0;
};

class ICompressionDialogs
{
public:
    virtual ~ICompressionDialogs() = default;
    // The AVI compressor, from the compressor names (row 0 uncompressed),
    // `current` selected first. Not accepted: the export is cancelled.
    virtual CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current) = 0;
    // "QuickTime Compress": a codec and a quality name. A negative `codec`
    // selects the Animation codec ('rle ').
    virtual QuickTimeCodecChoice ChooseQuickTimeCodec(const std::vector<QuickTimeCodecName>& codecs,
                                                      const std::vector<std::string>& qualities, int32_t codec,
                                                      int32_t quality) = 0;
    // The standard compression dialog over `settings`, offering `codecs`;
    // true when confirmed (then `settings` holds the choice).
    virtual bool RequestCompressionSettings(const std::vector<QuickTimeCodecName>& codecs,
                                            StandardCompressionSettings& settings) = 0;
};

} // namespace orvia
