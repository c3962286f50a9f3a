#include "media/export/WaveFile.h"

#include "media/decoders/AudioBlock.h"
#include "platform/registry/SaveFileCommit.h"

#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvia {

namespace {

constexpr uint16_t kWaveFileChannels = 2;
constexpr uint16_t kWaveFileBitsPerSample = 16;
constexpr uint16_t kWaveFilePcmFormat = 1;
constexpr uint32_t kWaveFileFormatChunkBytes = 16;
// "WAVE", the format chunk with its header, and the data chunk's header.
constexpr uint32_t kWaveFileHeaderBytes = 4 + (8 + kWaveFileFormatChunkBytes) + 8;
// The sample frames converted and written at a time.
constexpr uint32_t kWaveFileFramesPerWrite = 16384;

void PutWaveWord(std::vector<char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutWaveTag(std::vector<char>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWaveFile(const QString& path, const CAudioBlock& block, QString* error)
{
    const uint32_t frames = block.GetFrames();
    const uint32_t channels = block.GetChannels();
    if (block.IsEmpty() || frames == 0 || channels == 0 || block.GetSampleRate() == 0) {
        *error = QStringLiteral("The movie has no sound to save");
        return false;
    }
    const uint32_t frameBytes = kWaveFileChannels * (kWaveFileBitsPerSample / 8);
    const uint64_t dataBytes = static_cast<uint64_t>(frames) * frameBytes;
    if (dataBytes + kWaveFileHeaderBytes > UINT32_MAX) {
        *error = QStringLiteral("The sound is too long for a WAVE file");
        return false;
    }
    std::vector<char> header;
    PutWaveTag(header, "RIFF");
    PutWaveWord(header, static_cast<uint32_t>(dataBytes) + kWaveFileHeaderBytes, 4);
    PutWaveTag(header, "WAVE");
    PutWaveTag(header, "fmt ");
    PutWaveWord(header, kWaveFileFormatChunkBytes, 4);
    PutWaveWord(header, kWaveFilePcmFormat, 2);
    PutWaveWord(header, kWaveFileChannels, 2);
    PutWaveWord(header, block.GetSampleRate(), 4);
    PutWaveWord(header, block.GetSampleRate() * frameBytes, 4);
    PutWaveWord(header, frameBytes, 2);
    PutWaveWord(header, kWaveFileBitsPerSample, 2);
    PutWaveTag(header, "data");
    PutWaveWord(header, static_cast<uint32_t>(dataBytes), 4);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    bool written = file.write(header.data(), static_cast<qint64>(header.size())) == static_cast<qint64>(header.size());
    const int16_t* samples = block.GetSamples();
    std::vector<char> chunk;
    chunk.reserve(static_cast<size_t>(kWaveFileFramesPerWrite) * frameBytes);
    for (uint32_t first = 0; written && first < frames; first += kWaveFileFramesPerWrite) {
        chunk.clear();
        const uint32_t last = std::min(frames, first + kWaveFileFramesPerWrite);
        for (uint32_t f = first; f < last; ++f) {
            const int16_t* frame = samples + static_cast<size_t>(f) * channels;
            const auto left = static_cast<uint16_t>(frame[0]);
            const auto right = static_cast<uint16_t>(channels > 1 ? frame[1] : frame[0]);
            PutWaveWord(chunk, left, 2);
            PutWaveWord(chunk, right, 2);
        }
        written = file.write(chunk.data(), static_cast<qint64>(chunk.size())) == static_cast<qint64>(chunk.size());
    }
    if (!written)
        file.cancelWriting();
    if (!written || !orvia::CommitWhole(file)) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace orvia
