#include "devices/audio/MovieSound.h"

#include "media/decoders/AudioBlock.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "output/audio/WaveSound.h"

#include <QFileInfo>
#include <QString>

#include <cstring>

namespace orvia::devices {

namespace {

constexpr int32_t kMovieSoundBits = 16;
constexpr int32_t kMovieSoundBytesPerSample = kMovieSoundBits / 8;

} // namespace

bool IsMovieSoundFile(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0;
}

bool LoadMovieSound(const std::string& path, WaveSound* sound, std::string* error)
{
    CFfInProc decoder;
    CAudioBlock block;
    if (decoder.Open(path.c_str()) != S_OK) {
        *error = "the movie cannot be opened";
        return false;
    }
    const HRESULT extracted = decoder.ExtractAudio(block);
    decoder.Close();
    if (extracted != S_OK || block.IsEmpty()) {
        *error = "the movie has no sound that decodes";
        return false;
    }
    sound->channels = static_cast<int32_t>(block.GetChannels());
    sound->sampleRate = static_cast<int32_t>(block.GetSampleRate());
    sound->bitsPerSample = kMovieSoundBits;
    const size_t bytes = static_cast<size_t>(block.GetFrames()) * block.GetChannels() * kMovieSoundBytesPerSample;
    sound->samples.resize(bytes);
    std::memcpy(sound->samples.data(), block.GetSamples(), bytes);
    return true;
}

} // namespace orvia::devices
