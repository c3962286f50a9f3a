// Fuzz target: what a device library answers the host. The input is cut
// into the answers of a device: a property value (its tag and fields as the
// library wrote them, texts without terminators included), the replies of a
// live input (its name, its frame values and results, its version), a run of
// the texture source's steps over that input, and two audio buffers of the
// sizes it gives, one copied and mixed into the other.
//
// Checked besides crashes and over-reads:
// - a property is read only as the kind its tag names, and a text is never
//   longer than 255 units;
// - an input below version 14 is never asked its name, and every input has a
//   name (its own or "Capture Stream n");
// - the source asks the stream to lock and unlock strictly in turn;
// - copying and mixing change only the channels and samples both buffers
//   have, and a mixed sample stays the clamped sum.

#include "FuzzSupport.h"

#include "output/external/AudioBuffer.h"
#include "output/external/ExternalStreamingInputs.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/StreamingVideoCaller.h"
#include "output/external/StreamingVideoTextureSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// The input read front to back; zeros once it runs out.
struct AnswerReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Word()
    {
        int32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = static_cast<int32_t>(static_cast<uint32_t>(value) << 8 | Byte());
        return value;
    }
    void Fill(void* target, size_t bytes)
    {
        auto* out = static_cast<uint8_t*>(target);
        for (size_t i = 0; i < bytes; ++i)
            out[i] = Byte();
    }
};

struct FuzzStream
{
    OrviaDevStream base;
    AnswerReader* answers;
    int32_t locks = 0;
    int32_t unlocks = 0;
    bool named = false;
};

FuzzStream& StreamOf(OrviaDevStream* self) { return *reinterpret_cast<FuzzStream*>(self); }

int32_t FuzzResult(OrviaDevStream* self)
{
    // Mostly successes, now and then a failure code of the input's choice.
    const uint8_t choice = StreamOf(self).answers->Byte();
    return choice < 200 ? 0 : (choice < 230 ? 1 : static_cast<int32_t>(0x80004005u));
}

int32_t FuzzAttach(OrviaDevStream*) { return 0; }
int32_t FuzzBeginUse(OrviaDevStream* self, uint32_t* handle)
{
    *handle = 0; // a descriptor would be waited on: the input gives none
    return FuzzResult(self);
}
int32_t FuzzEndUse(OrviaDevStream* self) { return FuzzResult(self); }
int32_t FuzzLock(OrviaDevStream* self, uint32_t* frame)
{
    FuzzStream& s = StreamOf(self);
    ++s.locks;
    *frame = static_cast<uint32_t>(s.answers->Word());
    return FuzzResult(self);
}
int32_t FuzzUnlock(OrviaDevStream* self, uint32_t*)
{
    ++StreamOf(self).unlocks;
    return FuzzResult(self);
}
int32_t FuzzCheck(OrviaDevStream* self) { return FuzzResult(self); }
int32_t FuzzDefault(OrviaDevStream* self, uint32_t* frame)
{
    *frame = static_cast<uint32_t>(StreamOf(self).answers->Word());
    return 0;
}
int32_t FuzzName(OrviaDevStream* self, uint16_t* text)
{
    FuzzStream& s = StreamOf(self);
    s.named = true;
    s.answers->Fill(text, ORVIA_DEV_TEXT_UNITS * sizeof(uint16_t));
    return FuzzResult(self);
}

const OrviaDevStreamFns kFuzzStreamFns = {nullptr,  FuzzAttach, FuzzAttach, FuzzBeginUse, FuzzEndUse,
                                          FuzzLock, FuzzUnlock, FuzzCheck,  FuzzDefault,  FuzzName};

void CheckProperty(AnswerReader& answers)
{
    OrviaDevValue value{};
    answers.Fill(&value, sizeof value);
    value.type = static_cast<uint16_t>(value.type % 16); // the tags near the known ones
    int32_t number = 0;
    bool flag = false;
    QString text;
    const bool asInt = orvia::ExternalValueAsInt(value, &number);
    const bool asBool = orvia::ExternalValueAsBool(value, &flag);
    const bool asText = orvia::ExternalValueAsText(value, &text);
    if (asInt != (value.type == ORVIA_DEV_VT_I4) || asBool != (value.type == ORVIA_DEV_VT_BOOL) ||
        asText != (value.type == ORVIA_DEV_VT_BSTR))
        Fail("a property of type %u read as another kind", value.type);
    if (text.size() >= ORVIA_DEV_TEXT_UNITS)
        Fail("a property text of %lld units", static_cast<long long>(text.size()));
}

void CheckStream(AnswerReader& answers)
{
    FuzzStream raw{{&kFuzzStreamFns}, &answers};
    const int32_t version = answers.Byte() % 20;
    orvia::CStreamingVideoCaller stream(&raw.base, version);
    QString fallback;
    const QString name = orvia::CaptureStreamName(stream, 1 + answers.Byte() % 8, &fallback);
    if (version < 14 && raw.named)
        Fail("a version %d input was asked its name", version);
    if (name.isEmpty() || name.size() >= ORVIA_DEV_TEXT_UNITS || !fallback.startsWith(QStringLiteral("Capture Stream ")))
        Fail("an input named badly");
    orvia::CStreamingVideoTextureSource source(name, fallback, &stream);
    for (int step = answers.Byte() % 32; step > 0; --step) {
        uint32_t handle = 0;
        switch (answers.Byte() % 6) {
        case 0: source.LockFrame(); break;
        case 1: source.UnlockFrame(); break;
        case 2: source.CheckFrame(); break;
        case 3: source.BeginUse(&handle); break;
        case 4: source.EndUse(); break;
        default: source.GetCurrentTexture(); break;
        }
        if (raw.locks - raw.unlocks < 0 || raw.locks - raw.unlocks > 1)
            Fail("the stream was locked %d and unlocked %d times", raw.locks, raw.unlocks);
    }
}

void CheckAudio(AnswerReader& answers)
{
    const uint32_t targetChannels = 1 + answers.Byte() % 8, targetSamples = 1 + answers.Byte() % 64;
    const uint32_t sourceChannels = 1 + answers.Byte() % 8, sourceSamples = 1 + answers.Byte() % 64;
    orvia::AudioBuffer<short> target;
    orvia::AudioBuffer<short> source;
    target.Create(targetChannels, targetSamples);
    source.Create(sourceChannels, sourceSamples);
    answers.Fill(target.GetData(), target.GetSize());
    answers.Fill(source.GetData(), source.GetSize());
    const std::vector<int16_t> before(target.GetData(), target.GetData() + targetChannels * targetSamples);
    const bool mix = answers.Byte() & 1;
    if (mix ? target.MixFrom(&source) : target.CopyFrom(&source))
        Fail("a transfer between buffers with samples failed");
    for (uint32_t s = 0; s < targetSamples; ++s) {
        for (uint32_t c = 0; c < targetChannels; ++c) {
            const int16_t now = target.GetData()[s * targetChannels + c];
            const int16_t was = before[s * targetChannels + c];
            if (s >= sourceSamples || c >= sourceChannels) {
                if (now != was)
                    Fail("sample %u of channel %u changed outside the source", s, c);
                continue;
            }
            const int16_t given = source.GetData()[s * sourceChannels + c];
            const int32_t expected = mix ? std::clamp(was + given, -32768, 32767) : given;
            if (now != expected)
                Fail("sample %u of channel %u is %d, not %d", s, c, now, expected);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AnswerReader answers{data, size};
    CheckProperty(answers);
    CheckStream(answers);
    CheckAudio(answers);
    return 0;
}
