// The renderer entries of the simulated renderer's OpenGL library (besides
// the context entries of SimBoard.cpp): each records its call and answers as
// a board would, or with the value of the knob "result:<entry>" when a test
// sets one.

#include "SimBoard.h"

#include "gl/PelEntryTypes.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

int Result(const char* entry, int fallback)
{
    std::string key = "result:";
    key += entry;
    return static_cast<int>(pelSimKnob(key.c_str(), fallback));
}

std::mutex g_animationLock; // guards g_animations
std::set<uintptr_t> g_animations;
std::atomic<uintptr_t> g_nextAnimation{0x1000};
std::atomic<uint32_t> g_timeCode{0};

} // namespace

#ifndef PELSIM_LEAN
// Present in libraries of the newer generation.
SIM_EXPORT uint32_t pelGetVersion()
{
    return 0x00020100;
}
#endif

SIM_EXPORT int pelWaitForField(void* context, unsigned int field)
{
    SimRecord("pelWaitForField", static_cast<const void*>(context), field);
    return 1;
}

SIM_EXPORT int pelSelectBuffer(void* context, unsigned int mode)
{
    SimRecord("pelSelectBuffer", static_cast<const void*>(context), mode);
    return 1;
}

SIM_EXPORT int pelMixerControl(void* context, int control, int mode, unsigned int value, int flags)
{
    SimRecord("pelMixerControl", static_cast<const void*>(context), control, mode, value, flags);
    return Result("pelMixerControl", 1);
}

SIM_EXPORT int pelChannelOutControl(void* context, int control, int mode, int value)
{
    SimRecord("pelChannelOutControl", static_cast<const void*>(context), control, mode, value);
    return Result("pelChannelOutControl", 1);
}

SIM_EXPORT int pelAlternateSource(void* context, int source, int enable)
{
    SimRecord("pelAlternateSource", static_cast<const void*>(context), source, enable);
    return Result("pelAlternateSource", 1);
}

SIM_EXPORT int pelEnableWipeBuffer(void* context, int buffer, int enable)
{
    SimRecord("pelEnableWipeBuffer", static_cast<const void*>(context), buffer, enable);
    return Result("pelEnableWipeBuffer", 1);
}

#ifndef PELSIM_LEAN
// The knob "videoType" (1 by default: interlaced 25 frames per second).
SIM_EXPORT int pelGetVideoType()
{
    SimRecord("pelGetVideoType");
    return static_cast<int>(pelSimKnob("videoType", 1));
}

SIM_EXPORT int pelSetTimeCode(void* context, uint32_t code)
{
    SimRecord("pelSetTimeCode", static_cast<const void*>(context), code);
    g_timeCode = code;
    return Result("pelSetTimeCode", 1);
}
#endif

SIM_EXPORT uint32_t pelGetTimeCode(void* context)
{
    SimRecord("pelGetTimeCode", static_cast<const void*>(context));
    return static_cast<uint32_t>(pelSimKnob("timeCode", g_timeCode.load()));
}

SIM_EXPORT int pelConvertFromTimeCode(uint32_t code, unsigned char* h, unsigned char* m, unsigned char* s,
                                      unsigned char* f)
{
    SimRecord("pelConvertFromTimeCode", code);
    return 0;
}

SIM_EXPORT uint32_t pelConvertToTimeCode(unsigned char h, unsigned char m, unsigned char s, unsigned char f)
{
    SimRecord("pelConvertToTimeCode", h, m, s, f);
    return 0;
}

SIM_EXPORT void* pelCreateAnimation(void* context, uint32_t count)
{
    SimRecord("pelCreateAnimation", static_cast<const void*>(context), count);
    const uintptr_t handle = g_nextAnimation.fetch_add(0x10);
    std::lock_guard<std::mutex> lock(g_animationLock);
    g_animations.insert(handle);
    return reinterpret_cast<void*>(handle);
}

#ifndef PELSIM_LEAN
SIM_EXPORT int pelDeleteAnimation(void* context, void* animation)
{
    SimRecord("pelDeleteAnimation", static_cast<const void*>(context), static_cast<const void*>(animation));
    std::lock_guard<std::mutex> lock(g_animationLock);
    return g_animations.erase(reinterpret_cast<uintptr_t>(animation)) ? 1 : 0;
}

// The fields are count records of two words (value, id).
SIM_EXPORT int pelAnimAddField(void* context, void* animation, unsigned int count, void* fields)
{
    SimRecord("pelAnimAddField", static_cast<const void*>(context), static_cast<const void*>(animation), count,
              SimWords{fields, static_cast<int>(count) * 8});
    return Result("pelAnimAddField", static_cast<int>(count));
}
#endif

SIM_EXPORT void pelDeleteAllAnimations(void* context)
{
    SimRecord("pelDeleteAllAnimations", static_cast<const void*>(context));
    std::lock_guard<std::mutex> lock(g_animationLock);
    g_animations.clear();
}

SIM_EXPORT int pelAnimAddFields(void* context, void* animation, unsigned int count, unsigned int* ids, void** data)
{
    SimRecord("pelAnimAddFields", static_cast<const void*>(context), static_cast<const void*>(animation), count,
              SimWords{ids, static_cast<int>(count) * 4}, static_cast<const void*>(data));
    return Result("pelAnimAddFields", static_cast<int>(count));
}

SIM_EXPORT int pelAnimPlay(void* context, void* animation, pelPlayRecord record, const char16_t* name)
{
    SimRecord("pelAnimPlay", static_cast<const void*>(context), static_cast<const void*>(animation),
              SimWords{record.words, static_cast<int>(sizeof(record))}, static_cast<const void*>(name));
    return Result("pelAnimPlay", 1);
}

SIM_EXPORT int pelAnimFieldIncrement(void* context, void* animation, int increment)
{
    SimRecord("pelAnimFieldIncrement", static_cast<const void*>(context), static_cast<const void*>(animation),
              increment);
    return Result("pelAnimFieldIncrement", 1);
}

SIM_EXPORT int pelAnimAddEraseFrame(void* context, void* animation, unsigned int count, const uint32_t* fields)
{
    SimRecord("pelAnimAddEraseFrame", static_cast<const void*>(context), static_cast<const void*>(animation),
              count, SimWords{fields, static_cast<int>(count) * 4});
    return Result("pelAnimAddEraseFrame", 1);
}

SIM_EXPORT int pelVgeEscape(void* context, const void* block, int size, int reserved1, int reserved2)
{
    SimRecord("pelVgeEscape", static_cast<const void*>(context), SimWords{block, size}, size, reserved1, reserved2);
    return 1;
}

SIM_EXPORT void pelTexFreeMem()
{
    SimRecord("pelTexFreeMem");
}

SIM_EXPORT int pelAnimAddVideoFields(void* context, void* animation, unsigned int count, unsigned int* ids,
                                     void** data, void* handle)
{
    SimRecord("pelAnimAddVideoFields", static_cast<const void*>(context), static_cast<const void*>(animation),
              count, SimWords{ids, static_cast<int>(count) * 4}, static_cast<const void*>(data),
              static_cast<const void*>(handle));
    return Result("pelAnimAddVideoFields", static_cast<int>(count));
}

SIM_EXPORT void glVidTexImage2DPEL(int target, int level, int format, int width, int height)
{
    SimRecord("glVidTexImage2DPEL", target, level, format, width, height);
}

SIM_EXPORT void glVidTexStopStreamingPEL()
{
    SimRecord("glVidTexStopStreamingPEL");
}

SIM_EXPORT void glVidTexGetPixelsPEL(int buffer, unsigned char channel, void* pixels)
{
    SimRecord("glVidTexGetPixelsPEL", buffer, channel, static_cast<const void*>(pixels));
}

SIM_EXPORT int pelGetMultiVgeMode(void* context)
{
    SimRecord("pelGetMultiVgeMode", static_cast<const void*>(context));
    return Result("pelGetMultiVgeMode", 1);
}

SIM_EXPORT int pelSetMultiVgeMode(void* context, int mode)
{
    SimRecord("pelSetMultiVgeMode", static_cast<const void*>(context), mode);
    return Result("pelSetMultiVgeMode", 1);
}

// Registers read back the knob "karv:<register>" (0 by default).
SIM_EXPORT int pelGetKarvRegister(void* context, uint32_t reg, uint32_t* value)
{
    SimRecord("pelGetKarvRegister", static_cast<const void*>(context), reg, static_cast<const void*>(value));
    if (value)
        *value = static_cast<uint32_t>(pelSimKnob(("karv:" + std::to_string(reg)).c_str(), 0));
    return Result("pelGetKarvRegister", 1);
}

SIM_EXPORT int pelSetKarvRegister(void* context, uint32_t reg, uint32_t value, int flag)
{
    SimRecord("pelSetKarvRegister", static_cast<const void*>(context), reg, value, flag);
    pelSimSet(("karv:" + std::to_string(reg)).c_str(), value);
    return Result("pelSetKarvRegister", 1);
}

#ifndef PELSIM_LEAN
SIM_EXPORT int32_t pelGetVGESlot(void* context)
{
    SimRecord("pelGetVGESlot", static_cast<const void*>(context));
    return Result("pelGetVGESlot", 2);
}

SIM_EXPORT int pelVgeFeature(void* context, int feature)
{
    SimRecord("pelVgeFeature", static_cast<const void*>(context), feature);
    return Result("pelVgeFeature", 1);
}
#endif
