#pragma once

// CLtvDdrEntries: the bound entry points of the effects boards' driver
// library (LtvDdrAbi.h) and the guarded calls through them. A call whose
// entry is missing answers E_NOTIMPL and reaches nothing. Bind fills the
// table from a symbol lookup in the binding's order: the required entries
// (the first missing one fails the bind and the rest are not looked up),
// then in every case the optional ones and the two pairs of which either
// name will do (the newer name first).

#include "output/effectsboard/LtvDdrAbi.h"
#include "platform/dispatch/HResult.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvia {

class CLtvDdrEntries
{
public:
    enum Entry : int32_t
    {
        kQueryNumDevices, kObjDereference, kGfxGetFramestore, kVideoGetStandard, kGetSystemInfo, kReset,
        kVideoSetStandard, kMixSetSimpleMux, kMixSetMixEffects, kSetHdVideoMixerType, kVideoGetGenlock,
        kVideoSetGenlock, kQueryDeviceCaps, kGfxSetFramestore, kGfxErase, kVideoCaptureImage, kMixGetSimpleMux,
        kGfxWrite, kWaitForTopOfField, kVideoSetOutput, kQueryNumStreams,
        kSdiGetAncPassThrough, kSdiSetAncPassThrough, kSdiGetAncPassThrough2, kSdiSetAncPassThrough2,
        kOpenDevice, kMixSetMixLayer, kMixSetMatte, kGfxTransCodeImage, kClockGetVbiCount,
        kClockGetVbiCountAndTimeFraction, kGetFileVersion,
        kEntryCount
    };
    // The entries before it are required, each looked up by its one name.
    static constexpr int32_t kRequiredCount = kSdiGetAncPassThrough;
    using Lookup = std::function<void*(const char* name)>;

    // Fills the table; true when every required entry was found, else false
    // with the first missing name in *missing.
    bool Bind(const Lookup& lookup, std::string* missing);
    void Clear() { m_entries.fill(nullptr); }
    bool Has(Entry entry) const { return m_entries[static_cast<size_t>(entry)] != nullptr; }
    void Drop(Entry entry) { m_entries[static_cast<size_t>(entry)] = nullptr; }
    // The name an entry was bound by (the first of its names when unbound).
    const char* BoundName(Entry entry) const;

    HRESULT QueryNumDevices(int32_t* count) const;
    HRESULT OpenDevice(int32_t index, LtvDevice* device) const;
    HRESULT ObjDereference(LtvDevice device) const;
    HRESULT GfxGetFramestore(LtvDevice device, int32_t channel, LtvFramestore* framestore) const;
    HRESULT VideoGetStandard(LtvDevice device, int32_t* code) const;
    HRESULT GetSystemInfo(LtvDevice device, LtvSystemInfo* info) const;
    HRESULT Reset(LtvDevice device, uint32_t parts) const;
    HRESULT VideoSetStandard(LtvDevice device, int32_t code) const;
    HRESULT MixSetSimpleMux(LtvDevice device, int32_t mux, const LtvMux* record) const;
    HRESULT MixSetMixEffects(LtvDevice device, int32_t effect, const LtvMixEffect* record) const;
    HRESULT MixSetMixLayer(LtvDevice device, int32_t layer, const LtvMixLayer* record) const;
    HRESULT SetHdVideoMixerType(LtvDevice device, int32_t type) const;
    HRESULT VideoGetGenlock(LtvDevice device, LtvGenlock* record) const;
    HRESULT VideoSetGenlock(LtvDevice device, const LtvGenlock* record) const;
    HRESULT QueryDeviceCaps(LtvDevice device, LtvDeviceCaps* caps) const;
    HRESULT GfxSetFramestore(LtvDevice device, int32_t channel, const LtvFramestore* framestore) const;
    HRESULT VideoCaptureImage(LtvDevice device, LtvCaptureRequest* request) const;
    HRESULT MixGetSimpleMux(LtvDevice device, int32_t mux, LtvMux* record) const;
    HRESULT GfxWrite(LtvDevice device, int32_t channel, int32_t framestore, const LtvGfxRequest* request) const;
    HRESULT GfxTransCodeImage(const LtvTranscodeRequest* request) const;
    HRESULT WaitForTopOfField(LtvDevice device) const;
    HRESULT SdiSetAncPassThrough(LtvDevice device, int32_t value) const;
    HRESULT SdiGetAncPassThrough2(LtvDevice device, int32_t output, int32_t* value) const;
    HRESULT SdiSetAncPassThrough2(LtvDevice device, int32_t output, int32_t value) const;
    HRESULT ClockGetVbiCount(LtvDevice device, int64_t* count) const;
    // The library's file version text (no device), terminated within `size`.
    HRESULT GetFileVersion(char* text, int32_t size) const;
    HRESULT MixSetMatte(LtvDevice device, int32_t matte, const LtvMatte* record) const;
    HRESULT QueryNumStreams(LtvDevice device, int32_t kind, int32_t* count) const;

private:
    template <typename Fn, typename... Args>
    HRESULT Call(Entry entry, Args... args) const
    {
        void* address = m_entries[static_cast<size_t>(entry)];
        return address ? reinterpret_cast<Fn>(address)(args...) : E_NOTIMPL;
    }

    std::array<void*, kEntryCount> m_entries{};
    std::array<const char*, kEntryCount> m_boundNames{};
};

// The JIT library's entries.
struct LtvJitEntries
{
    LeitchJITGraphicsPutBufferFn putBuffer = nullptr;
    LeitchJITGraphicsPutBufferImmediateFn putBufferImmediate = nullptr;
    LeitchJITGraphicsSetPostCallbackFn setPostCallback = nullptr;
    LeitchJITSafeSpinSetNotifierCallbackFn setNotifierCallback = nullptr;
};

} // namespace orvia
