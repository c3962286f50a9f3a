// CLeitchRenderer: the board's video set-up: standard, keyer, mixer layers
// and buses, and the input routing.

#include "output/effectsboard/pipeline/LeitchRenderer.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/pipeline/LeitchRendererPrivate.h"
#include "platform/log/Logger.h"

#include <cstdio>

namespace orvia {

namespace {

constexpr uint32_t kLeitchResetAllParts = 4095;
constexpr int32_t kLeitchMixerTypeHd = 1;

std::string LeitchBoardText(const char* format, const std::string& name, HRESULT error)
{
    char text[256];
    std::snprintf(text, sizeof text, format, name.c_str(), static_cast<unsigned>(error));
    return text;
}

bool LeitchIsHdCode(int32_t code)
{
    VexoStandardInfo info;
    return GetVexoStandardInfo(code, &info) && info.hd;
}

// One mux of each set-up step: the number on an HD and on an SD standard.
struct LeitchBusStep
{
    int32_t hdMux;
    int32_t sdMux;
    LtvMux setting;
    const char* text;
    const char* failure;
};

const LeitchBusStep kLeitchBusSteps[] = {
    {5, 8, {sizeof(LtvMux), 11, 1}, "ResetVideo: Routing %s program bus", "ResetVideo: Cannot route %s program bus. Error: %X\n"},
    {0, 9, {sizeof(LtvMux), 14, 0}, "ResetVideo: Routing %s preview bus", "ResetVideo: Cannot route %s preview bus. Error: %X\n"},
    {3, 12, {sizeof(LtvMux), 8, 0}, "ResetVideo: Routing %s HD/SDI Output 1",
     "ResetVideo: Cannot route %s HD/SDI Output 1. Error: %X\n"},
    {4, 13, {sizeof(LtvMux), 9, 0}, "ResetVideo: Routing %s HD/SDI Output 2",
     "ResetVideo: Cannot route %s HD/SDI Output 2. Error: %X\n"},
    {2, 14, {sizeof(LtvMux), 8, 0}, "ResetVideo: Routing %s Downconverter",
     "ResetVideo: Cannot route %s Downconverter. Error: %X\n"},
};

// The muxes of the input routing: program, preview, output 1, output 2.
constexpr int32_t kLeitchHdRoutingMuxes[4] = {5, 0, 3, 4};
constexpr int32_t kLeitchSdRoutingMuxes[4] = {8, 9, 12, 13};

} // namespace

HRESULT CLeitchRenderer::SetVideoStandard(int32_t code)
{
    const HRESULT result = Entries().VideoSetStandard(Handle(), code);
    if (Failed(result))
        return result;
    Entries().Reset(Handle(), kLeitchResetAllParts);
    m_state->clock->Sleep(kStandardSettleMs);
    return ResetVideo(code);
}

HRESULT CLeitchRenderer::EnableKeyer(bool on)
{
    LtvMixEffect record{};
    record.size = sizeof record;
    if (IsVexo2()) {
        LtvMatte matte{sizeof(LtvMatte), 0};
        Entries().MixSetMatte(Handle(), 0, &matte);
        record.kind = 2;
        record.level = on ? 0 : 255;
    } else {
        record.kind = on ? 0 : 3;
        record.level = 0;
    }
    const HRESULT result = Entries().MixSetMixEffects(Handle(), 0, &record);
    if (Failed(result))
        CLogger::Instance().LogToChannel(
            LeitchBoardText("EnableKeyer: Cannot set %s Mix Effect 1. Error: %X\n", Name(), result), "Vexo", 1);
    m_state->clock->Sleep(kKeyerSettleMs);
    return result;
}

HRESULT CLeitchRenderer::ResetVideo(int32_t code)
{
    if (code == -1) {
        const HRESULT read = GetVideoStandard(&code);
        if (Failed(read))
            return read;
    }
    const bool hd = LeitchIsHdCode(code);
    if (hd)
        Entries().SetHdVideoMixerType(Handle(), kLeitchMixerTypeHd);
    HRESULT result = EnableKeyer(false);
    if (Failed(result))
        return result;
    const std::string name = Name();
    auto step = [&name](const char* text) {
        CLogger::Instance().LogToChannel(LeitchBoardText(text, name, 0), "Vexo", 1);
    };
    auto failed = [&name](const char* text, HRESULT error) {
        CLogger::Instance().LogToChannel(LeitchBoardText(text, name, error), "Vexo", 1);
        return error;
    };
    const bool vexo2 = IsVexo2();
    step("ResetVideo: Setting %s Mix Layer 1 to Video Clip");
    LtvMixLayer video{sizeof(LtvMixLayer), 1, vexo2 ? 15 : 0, vexo2 ? 0 : 1, 0};
    if (Failed(result = Entries().MixSetMixLayer(Handle(), 0, &video)))
        return failed("ResetVideo: Cannot set %s Mix Layer 1 to Video Clip. Error: %X\n", result);
    step("ResetVideo: Setting %s Mix Layer 2 to Graphics 1");
    LtvMixLayer graphics{sizeof(LtvMixLayer), 4, 255, 1, 0};
    if (Failed(result = Entries().MixSetMixLayer(Handle(), 1, &graphics))) {
        graphics.source = 1;
        if (Failed(result = Entries().MixSetMixLayer(Handle(), 1, &graphics)))
            return failed("ResetVideo: Cannot set %s Mix Layer 2 to Graphics 1. Error: %X\n", result);
    }
    step("ResetVideo: Disabling %s Mix Layer 3");
    LtvMixLayer off{sizeof(LtvMixLayer), 0, 0, 0, 0};
    if (Failed(result = Entries().MixSetMixLayer(Handle(), 2, &off)))
        return failed("ResetVideo: Cannot disable %s Mix Layer 3. Error: %X\n", result);
    for (const LeitchBusStep& bus : kLeitchBusSteps) {
        step(bus.text);
        if (Failed(result = Entries().MixSetSimpleMux(Handle(), hd ? bus.hdMux : bus.sdMux, &bus.setting)))
            return failed(bus.failure, result);
    }
    return S_OK;
}

HRESULT CLeitchRenderer::SetInputRouting(bool on)
{
    LeitchRendererState& s = *m_state;
    int32_t code = 0;
    if (Failed(GetVideoStandard(&code)))
        return E_FAIL;
    const int32_t* muxes = LeitchIsHdCode(code) ? kLeitchHdRoutingMuxes : kLeitchSdRoutingMuxes;
    LtvMux* saved[4] = {&s.savedMux.program, &s.savedMux.preview, &s.savedMux.output1, &s.savedMux.output2};
    if (on) {
        for (int32_t i = 0; i < 4; ++i) {
            saved[i]->size = sizeof(LtvMux);
            const HRESULT read = Entries().MixGetSimpleMux(Handle(), muxes[i], saved[i]);
            if (Failed(read))
                return read;
        }
        s.savedRouting = true;
        const LtvMux routed[4] = {{sizeof(LtvMux), 3, 0}, {sizeof(LtvMux), 3, 1}, {sizeof(LtvMux), 8, 0},
                                  {sizeof(LtvMux), 9, 0}};
        HRESULT result = S_OK;
        for (int32_t i = 0; i < 4; ++i)
            if (Failed(Entries().MixSetSimpleMux(Handle(), muxes[i], &routed[i])))
                result = E_FAIL;
        return result;
    }
    if (!s.savedRouting)
        return E_FAIL;
    HRESULT result = S_OK;
    for (int32_t i = 0; i < 4; ++i)
        if (Failed(Entries().MixSetSimpleMux(Handle(), muxes[i], saved[i])))
            result = E_FAIL;
    s.savedRouting = false;
    s.clock->Sleep(kRoutingSettleMs);
    return result;
}

} // namespace orvia
