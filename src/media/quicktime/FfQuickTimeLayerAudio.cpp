// Whole-movie audio extraction of this system's QuickTime layer: an
// extraction of a movie answers the movie's channel layout, its stream
// format (signed 16-bit PCM at 48000 Hz, the channels of the movie's sound)
// and its duration in samples; the caller may set that same format as the
// output, then fills buffers with interleaved samples until the last one
// says the extraction is complete. The sound is decoded whole through the
// movie's FFmpeg decoder (resampled by libswresample) at the first fill.

#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/FfQuickTimeLayerPrivate.h"

#include "media/decoders/AudioBlock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvia::qt {

struct AudioExtractionRecord
{
    MovieRecord* movie = nullptr;
    uint32_t channels = 0;    // of the movie's sound; 0 without sound
    uint32_t sampleCount = 0; // sample frames at the output rate
    AudioStreamBasicDescription format;
    CAudioBlock samples; // decoded at the first fill
    bool decoded = false;
    uint32_t position = 0; // sample frames handed out
};

namespace {

constexpr uint32_t kLayerAudioBytesPerSample = 2;

// The format the layer hands out for `channels` channels.
AudioStreamBasicDescription LayerAudioFormat(uint32_t channels)
{
    AudioStreamBasicDescription format;
    format.mSampleRate = channels > 0 ? static_cast<double>(CFfInProc::kAudioSampleRate) : 0.0;
    format.mFormatID = kAudioFormatLinearPCM;
    format.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
    format.mBytesPerFrame = channels * kLayerAudioBytesPerSample;
    format.mBytesPerPacket = format.mBytesPerFrame;
    format.mFramesPerPacket = 1;
    format.mChannelsPerFrame = channels;
    format.mBitsPerChannel = CAudioBlock::kBitsPerSample;
    return format;
}

bool IsAudioProperty(OSType propertyClass)
{
    return propertyClass == kQTPropertyClass_MovieAudioExtraction_Audio;
}

uint32_t ChannelLayoutBytes(uint32_t channels)
{
    return kAudioChannelLayoutHeaderBytes + channels * kAudioChannelDescriptionBytes;
}

} // namespace

OSStatus CFfQuickTimeLayer::MovieAudioExtractionBegin(Movie movie, uint32_t, MovieAudioExtractionRef* extraction)
{
    if (!movie || !extraction)
        return Answer(paramErr);
    auto record = std::make_unique<AudioExtractionRecord>();
    record->movie = movie;
    uint32_t channels = 0;
    uint32_t count = 0;
    // A movie without sound still gives an extraction: it has no channels.
    if (Succeeded(movie->decoder.GetAudioChannels(&channels)) && channels <= CAudioBlock::kMaxChannels) {
        record->channels = channels;
        if (Succeeded(movie->decoder.GetAudioSampleCount(&count)))
            record->sampleCount = count;
    }
    record->format = LayerAudioFormat(record->channels);
    *extraction = record.release();
    return Answer(noErr);
}

OSStatus CFfQuickTimeLayer::MovieAudioExtractionEnd(MovieAudioExtractionRef extraction)
{
    if (!extraction)
        return Answer(paramErr);
    delete extraction;
    return Answer(noErr);
}

OSStatus CFfQuickTimeLayer::MovieAudioExtractionGetPropertyInfo(MovieAudioExtractionRef extraction,
                                                                OSType propertyClass, OSType propertyId, OSType* type,
                                                                uint32_t* size, uint32_t* flags)
{
    if (!extraction || !IsAudioProperty(propertyClass))
        return Answer(paramErr);
    uint32_t bytes = 0;
    if (propertyId == kQTMovieAudioExtractionAudioPropertyID_AudioChannelLayout)
        bytes = ChannelLayoutBytes(extraction->channels);
    else if (propertyId == kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription)
        bytes = sizeof(AudioStreamBasicDescription);
    else if (propertyId == kQTMovieAudioExtractionMoviePropertyID_Duration)
        bytes = sizeof(TimeRecord);
    else
        return Answer(paramErr);
    if (type)
        *type = propertyId;
    if (size)
        *size = bytes;
    if (flags)
        *flags = 0;
    return Answer(noErr);
}

OSStatus CFfQuickTimeLayer::MovieAudioExtractionGetProperty(MovieAudioExtractionRef extraction, OSType propertyClass,
                                                            OSType propertyId, uint32_t size, void* value,
                                                            uint32_t* sizeUsed)
{
    if (!extraction || !value || !IsAudioProperty(propertyClass))
        return Answer(paramErr);
    uint32_t used = 0;
    if (propertyId == kQTMovieAudioExtractionAudioPropertyID_AudioChannelLayout) {
        used = ChannelLayoutBytes(extraction->channels);
        if (size < used)
            return Answer(paramErr);
        std::memset(value, 0, used);
        // The tag and bitmap stay 0 (the channels are described one by one).
        std::memcpy(static_cast<uint8_t*>(value) + 2 * sizeof(uint32_t), &extraction->channels, sizeof(uint32_t));
    } else if (propertyId == kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription) {
        used = sizeof(AudioStreamBasicDescription);
        if (size < used)
            return Answer(paramErr);
        std::memcpy(value, &extraction->format, used);
    } else if (propertyId == kQTMovieAudioExtractionMoviePropertyID_Duration) {
        used = sizeof(TimeRecord);
        if (size < used)
            return Answer(paramErr);
        TimeRecord duration;
        duration.valueLow = extraction->sampleCount;
        duration.scale = extraction->channels > 0 ? static_cast<TimeScale>(CFfInProc::kAudioSampleRate) : 0;
        std::memcpy(value, &duration, used);
    } else {
        return Answer(paramErr);
    }
    if (sizeUsed)
        *sizeUsed = used;
    return Answer(noErr);
}

OSStatus CFfQuickTimeLayer::MovieAudioExtractionSetProperty(MovieAudioExtractionRef extraction, OSType propertyClass,
                                                            OSType propertyId, uint32_t size, const void* value)
{
    if (!extraction || !value || !IsAudioProperty(propertyClass) ||
        propertyId != kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription ||
        size < sizeof(AudioStreamBasicDescription))
        return Answer(paramErr);
    AudioStreamBasicDescription asked;
    std::memcpy(&asked, value, sizeof asked);
    // The layer resamples to one format only; frames per packet are the
    // caller's to keep.
    const AudioStreamBasicDescription served = LayerAudioFormat(extraction->channels);
    const uint32_t flagsNeeded = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
    if (asked.mFormatID != served.mFormatID || (asked.mFormatFlags & flagsNeeded) != flagsNeeded ||
        asked.mBitsPerChannel != served.mBitsPerChannel || asked.mChannelsPerFrame != served.mChannelsPerFrame ||
        asked.mBytesPerFrame != served.mBytesPerFrame || asked.mSampleRate != served.mSampleRate)
        return Answer(paramErr);
    extraction->format = asked;
    return Answer(noErr);
}

OSStatus CFfQuickTimeLayer::MovieAudioExtractionFillBuffer(MovieAudioExtractionRef extraction, uint32_t* frames,
                                                           void* buffers, uint32_t* flags)
{
    if (!extraction || !frames || !buffers)
        return Answer(paramErr);
    auto* list = static_cast<AudioBufferList*>(buffers);
    if (flags)
        *flags = 0;
    if (extraction->channels == 0 || list->mNumberBuffers < 1 || !list->mBuffers[0].mData) {
        *frames = 0;
        if (flags)
            *flags = kQTMovieAudioExtractionComplete;
        return Answer(extraction->channels == 0 ? noErr : paramErr);
    }
    if (!extraction->decoded) {
        extraction->decoded = true;
        if (Failed(extraction->movie->decoder.ExtractAudio(extraction->samples)) ||
            extraction->samples.GetChannels() != extraction->channels)
            extraction->samples = CAudioBlock();
    }
    const uint32_t total = extraction->samples.IsEmpty() ? 0 : extraction->samples.GetFrames();
    const uint32_t bytesPerFrame = extraction->format.mBytesPerFrame;
    const uint32_t room = list->mBuffers[0].mDataByteSize / bytesPerFrame;
    const uint32_t given = std::min({*frames, room, total - std::min(total, extraction->position)});
    if (given > 0)
        std::memcpy(list->mBuffers[0].mData,
                    extraction->samples.GetSamples() + size_t{extraction->position} * extraction->channels,
                    size_t{given} * bytesPerFrame);
    extraction->position += given;
    list->mBuffers[0].mDataByteSize = given * bytesPerFrame;
    list->mBuffers[0].mNumberChannels = extraction->channels;
    *frames = given;
    if (flags && extraction->position >= total)
        *flags = kQTMovieAudioExtractionComplete;
    return Answer(noErr);
}

} // namespace orvia::qt
