#include "output/effectsboard/LtvDdrEntries.h"

namespace orvia {

namespace {

// Each entry's names, the preferred first; the second is empty for entries
// with one name.
struct LtvEntryNames
{
    const char* preferred;
    const char* fallback;
    bool required;
};

constexpr LtvEntryNames kLtvEntryNames[CLtvDdrEntries::kEntryCount] = {
    {"LtvDdrQueryNumDevices", nullptr, true},
    {"LtvObjDereference", nullptr, true},
    {"LtvGfxGetFramestore", nullptr, true},
    {"LtvVideoGetStandard", nullptr, true},
    {"LtvDdrGetSystemInfo", nullptr, true},
    {"LtvDdrReset", nullptr, true},
    {"LtvVideoSetStandard", nullptr, true},
    {"LtvMixSetSimpleMux", nullptr, true},
    {"LtvMixSetMixEffects", nullptr, true},
    {"LtvDdrSetHdVideoMixerType", nullptr, true},
    {"LtvVideoGetGenlock", nullptr, true},
    {"LtvVideoSetGenlock", nullptr, true},
    {"LtvDdrQueryDeviceCaps", nullptr, true},
    {"LtvGfxSetFramestore", nullptr, true},
    {"LtvGfxErase", nullptr, true},
    {"LtvVideoCaptureImage", nullptr, true},
    {"LtvMixGetSimpleMux", nullptr, true},
    {"LtvGfxWrite", nullptr, true},
    {"LtvDdrWaitForTopOfField", nullptr, true},
    {"LtvVideoSetOutput", nullptr, true},
    {"LtvDdrQueryNumStreams", nullptr, true},
    {"LtvSdiGetAncPassThrough", nullptr, false},
    {"LtvSdiSetAncPassThrough", nullptr, false},
    {"LtvSdiGetAncPassThrough2", nullptr, false},
    {"LtvSdiSetAncPassThrough2", nullptr, false},
    {"LtvDdrOpenDevice62", "LtvDdrOpenDevice", true},
    {"LtvMixSetMixLayer61", "LtvMixSetMixLayer", true},
    {"LtvMixSetMatte", nullptr, false},
    {"LtvGfxTransCodeImage61", nullptr, true},
    {"LtvClockGetVbiCount", nullptr, false},
    {"LtvClockGetVbiCountAndTimeFraction", nullptr, false},
    {"LtvDdrGetFileVersion", nullptr, false},
};

} // namespace

bool CLtvDdrEntries::Bind(const Lookup& lookup, std::string* missing)
{
    Clear();
    m_boundNames.fill(nullptr);
    bool complete = true;
    for (int32_t i = 0; i < kEntryCount; ++i) {
        // A missing required entry stops the required list; the rest is looked up in every case.
        if (!complete && i < kRequiredCount)
            continue;
        const LtvEntryNames& names = kLtvEntryNames[i];
        void* address = lookup(names.preferred);
        const char* bound = names.preferred;
        if (!address && names.fallback) {
            address = lookup(names.fallback);
            bound = names.fallback;
        }
        m_entries[static_cast<size_t>(i)] = address;
        m_boundNames[static_cast<size_t>(i)] = address ? bound : nullptr;
        if (!address && names.required && complete) {
            complete = false;
            if (missing)
                *missing = names.preferred;
        }
    }
    return complete;
}

const char* CLtvDdrEntries::BoundName(Entry entry) const
{
    const char* bound = m_boundNames[static_cast<size_t>(entry)];
    return bound ? bound : kLtvEntryNames[entry].preferred;
}

HRESULT CLtvDdrEntries::QueryNumDevices(int32_t* count) const
{
    return Call<LtvDdrQueryNumDevicesFn>(kQueryNumDevices, count);
}
HRESULT CLtvDdrEntries::OpenDevice(int32_t index, LtvDevice* device) const
{
    return Call<LtvDdrOpenDeviceFn>(kOpenDevice, index, device);
}
HRESULT CLtvDdrEntries::ObjDereference(LtvDevice device) const
{
    return Call<LtvObjDereferenceFn>(kObjDereference, device);
}
HRESULT CLtvDdrEntries::GfxGetFramestore(LtvDevice device, int32_t channel, LtvFramestore* framestore) const
{
    return Call<LtvGfxGetFramestoreFn>(kGfxGetFramestore, device, channel, framestore);
}
HRESULT CLtvDdrEntries::VideoGetStandard(LtvDevice device, int32_t* code) const
{
    return Call<LtvVideoGetStandardFn>(kVideoGetStandard, device, code);
}
HRESULT CLtvDdrEntries::GetSystemInfo(LtvDevice device, LtvSystemInfo* info) const
{
    return Call<LtvDdrGetSystemInfoFn>(kGetSystemInfo, device, info);
}
HRESULT CLtvDdrEntries::Reset(LtvDevice device, uint32_t parts) const
{
    return Call<LtvDdrResetFn>(kReset, device, parts);
}
HRESULT CLtvDdrEntries::VideoSetStandard(LtvDevice device, int32_t code) const
{
    return Call<LtvVideoSetStandardFn>(kVideoSetStandard, device, code);
}
HRESULT CLtvDdrEntries::MixSetSimpleMux(LtvDevice device, int32_t mux, const LtvMux* record) const
{
    return Call<LtvMixSetSimpleMuxFn>(kMixSetSimpleMux, device, mux, record);
}
HRESULT CLtvDdrEntries::MixSetMixEffects(LtvDevice device, int32_t effect, const LtvMixEffect* record) const
{
    return Call<LtvMixSetMixEffectsFn>(kMixSetMixEffects, device, effect, record);
}
HRESULT CLtvDdrEntries::MixSetMixLayer(LtvDevice device, int32_t layer, const LtvMixLayer* record) const
{
    return Call<LtvMixSetMixLayerFn>(kMixSetMixLayer, device, layer, record);
}
HRESULT CLtvDdrEntries::SetHdVideoMixerType(LtvDevice device, int32_t type) const
{
    return Call<LtvDdrSetHdVideoMixerTypeFn>(kSetHdVideoMixerType, device, type);
}
HRESULT CLtvDdrEntries::VideoGetGenlock(LtvDevice device, LtvGenlock* record) const
{
    return Call<LtvVideoGetGenlockFn>(kVideoGetGenlock, device, record);
}
HRESULT CLtvDdrEntries::VideoSetGenlock(LtvDevice device, const LtvGenlock* record) const
{
    return Call<LtvVideoSetGenlockFn>(kVideoSetGenlock, device, record);
}
HRESULT CLtvDdrEntries::QueryDeviceCaps(LtvDevice device, LtvDeviceCaps* caps) const
{
    return Call<LtvDdrQueryDeviceCapsFn>(kQueryDeviceCaps, device, caps);
}
HRESULT CLtvDdrEntries::GfxSetFramestore(LtvDevice device, int32_t channel, const LtvFramestore* framestore) const
{
    return Call<LtvGfxSetFramestoreFn>(kGfxSetFramestore, device, channel, framestore);
}
HRESULT CLtvDdrEntries::VideoCaptureImage(LtvDevice device, LtvCaptureRequest* request) const
{
    return Call<LtvVideoCaptureImageFn>(kVideoCaptureImage, device, 0, request);
}
HRESULT CLtvDdrEntries::MixGetSimpleMux(LtvDevice device, int32_t mux, LtvMux* record) const
{
    return Call<LtvMixGetSimpleMuxFn>(kMixGetSimpleMux, device, mux, record);
}
HRESULT CLtvDdrEntries::GfxWrite(LtvDevice device, int32_t channel, int32_t framestore,
                                 const LtvGfxRequest* request) const
{
    return Call<LtvGfxWriteFn>(kGfxWrite, device, channel, framestore, request);
}
HRESULT CLtvDdrEntries::GfxTransCodeImage(const LtvTranscodeRequest* request) const
{
    return Call<LtvGfxTransCodeImage61Fn>(kGfxTransCodeImage, request);
}
HRESULT CLtvDdrEntries::WaitForTopOfField(LtvDevice device) const
{
    return Call<LtvDdrWaitForTopOfFieldFn>(kWaitForTopOfField, device, 0);
}
HRESULT CLtvDdrEntries::SdiSetAncPassThrough(LtvDevice device, int32_t value) const
{
    return Call<LtvSdiSetAncPassThroughFn>(kSdiSetAncPassThrough, device, value);
}
HRESULT CLtvDdrEntries::SdiGetAncPassThrough2(LtvDevice device, int32_t output, int32_t* value) const
{
    return Call<LtvSdiGetAncPassThrough2Fn>(kSdiGetAncPassThrough2, device, output, value);
}
HRESULT CLtvDdrEntries::SdiSetAncPassThrough2(LtvDevice device, int32_t output, int32_t value) const
{
    return Call<LtvSdiSetAncPassThrough2Fn>(kSdiSetAncPassThrough2, device, output, value);
}
HRESULT CLtvDdrEntries::GetFileVersion(char* text, int32_t size) const
{
    return Call<LtvDdrGetFileVersionFn>(kGetFileVersion, text, size);
}

HRESULT CLtvDdrEntries::ClockGetVbiCount(LtvDevice device, int64_t* count) const
{
    return Call<LtvClockGetVbiCountFn>(kClockGetVbiCount, device, count);
}
HRESULT CLtvDdrEntries::MixSetMatte(LtvDevice device, int32_t matte, const LtvMatte* record) const
{
    return Call<LtvMixSetMatteFn>(kMixSetMatte, device, matte, record);
}
HRESULT CLtvDdrEntries::QueryNumStreams(LtvDevice device, int32_t kind, int32_t* count) const
{
    return Call<LtvDdrQueryNumStreamsFn>(kQueryNumStreams, device, kind, count);
}

} // namespace orvia
