// The entries of the simulated renderer's video input/output library. The
// board's video settings are knobs of the simulated board: "videoStandard",
// "referenceSelect", "analogOutput", "analogSync", "videoOutput:<n>",
// "slotDelay:<n>", "hDelay", "vDelay", "csr", "register:<n>", and the flags
// "isHD" and "isSDRevC". Setters write the knob and answer 1, getters fill the
// pointer from it and answer 1; the knob "result:<entry>" changes an entry's
// answer (a board answers 2 for a value it cannot take). The flag entries
// answer 1 and set the flag to the knob's value (1 by default).

#include "SimBoard.h"

#include "gl/PelEntryTypes.h"

#include <string>

namespace {

int Result(const char* entry)
{
    return static_cast<int>(pelSimKnob((std::string("result:") + entry).c_str(), 1));
}

std::string Indexed(const char* knob, unsigned long index)
{
    return std::string(knob) + ":" + std::to_string(index);
}

template <class T>
int Get(const char* entry, const std::string& knob, T* out)
{
    if (out)
        *out = static_cast<T>(pelSimKnob(knob.c_str(), 0));
    return Result(entry);
}

template <class T>
int Set(const char* entry, const std::string& knob, T value)
{
    pelSimSet(knob.c_str(), static_cast<long long>(value));
    return Result(entry);
}

} // namespace

#define SIM_VIDEO_GETTER(entry, type, knob)                                                               \
    SIM_EXPORT int entry(type* value)                                                                    \
    {                                                                                                    \
        SimRecord(#entry, static_cast<const void*>(value));                                              \
        return Get(#entry, knob, value);                                                                 \
    }
#define SIM_VIDEO_SETTER(entry, type, knob)                                                               \
    SIM_EXPORT int entry(type value)                                                                     \
    {                                                                                                    \
        SimRecord(#entry, value);                                                                        \
        return Set(#entry, knob, value);                                                                 \
    }

SIM_VIDEO_GETTER(pelGetVideoStandard, int, "videoStandard")
SIM_VIDEO_SETTER(pelSetVideoStandard, int, "videoStandard")
SIM_VIDEO_GETTER(pelGetReferenceSelect, int, "referenceSelect")
SIM_VIDEO_SETTER(pelSetReferenceSelect, int, "referenceSelect")
SIM_VIDEO_GETTER(pelGetAnalogOutput, int, "analogOutput")
SIM_VIDEO_SETTER(pelSetAnalogOutput, int, "analogOutput")
SIM_VIDEO_GETTER(pelGetAnalogSync, int, "analogSync")
SIM_VIDEO_SETTER(pelSetAnalogSync, int, "analogSync")
SIM_VIDEO_GETTER(pelGetVideoIOHDelay, uint32_t, "hDelay")
SIM_VIDEO_SETTER(pelSetVideoIOHDelay, uint32_t, "hDelay")
SIM_VIDEO_GETTER(pelGetVideoIOVDelay, uint32_t, "vDelay")
SIM_VIDEO_SETTER(pelSetVideoIOVDelay, uint32_t, "vDelay")
SIM_VIDEO_GETTER(pelGetVideoIOCSR, uint32_t, "csr")

SIM_EXPORT int pelGetVideoOutput(int output, int* value)
{
    SimRecord("pelGetVideoOutput", output, static_cast<const void*>(value));
    return Get("pelGetVideoOutput", Indexed("videoOutput", static_cast<unsigned long>(output)), value);
}

SIM_EXPORT int pelSetVideoOutput(int output, int value)
{
    SimRecord("pelSetVideoOutput", output, value);
    return Set("pelSetVideoOutput", Indexed("videoOutput", static_cast<unsigned long>(output)), value);
}

SIM_EXPORT int pelGetSlotDelay(uint32_t slot, uint32_t* delay)
{
    SimRecord("pelGetSlotDelay", slot, static_cast<const void*>(delay));
    return Get("pelGetSlotDelay", Indexed("slotDelay", slot), delay);
}

SIM_EXPORT int pelSetSlotDelay(uint32_t slot, uint32_t delay)
{
    SimRecord("pelSetSlotDelay", slot, delay);
    return Set("pelSetSlotDelay", Indexed("slotDelay", slot), delay);
}

// The bit operation: 0 replaces the register, 1 sets, 2 keeps, 3 toggles
// the given bits.
SIM_EXPORT int pelSetVideoIOCSR(uint32_t value, int op)
{
    SimRecord("pelSetVideoIOCSR", value, op);
    auto csr = static_cast<uint32_t>(pelSimKnob("csr", 0));
    switch (op) {
    case 1: csr |= value; break;
    case 2: csr &= value; break;
    case 3: csr ^= value; break;
    default: csr = value; break;
    }
    pelSimSet("csr", csr);
    return Result("pelSetVideoIOCSR");
}

SIM_EXPORT int pelVideoIOTimecodeSync()
{
    SimRecord("pelVideoIOTimecodeSync");
    return Result("pelVideoIOTimecodeSync");
}

SIM_EXPORT int pelVideoIOReset()
{
    SimRecord("pelVideoIOReset");
    return Result("pelVideoIOReset");
}

SIM_EXPORT int pelVideoIOSaveRegistry()
{
    SimRecord("pelVideoIOSaveRegistry");
    return Result("pelVideoIOSaveRegistry");
}

SIM_EXPORT int pelVideoIOIsHD(int32_t* flag)
{
    SimRecord("pelVideoIOIsHD", static_cast<const void*>(flag));
    if (flag)
        *flag = static_cast<int32_t>(pelSimKnob("isHD", 1));
    return Result("pelVideoIOIsHD");
}

SIM_EXPORT int pelVideoIOIsSDRevC(int32_t* flag)
{
    SimRecord("pelVideoIOIsSDRevC", static_cast<const void*>(flag));
    if (flag)
        *flag = static_cast<int32_t>(pelSimKnob("isSDRevC", 1));
    return Result("pelVideoIOIsSDRevC");
}

SIM_EXPORT int pelGetRegister(uint32_t reg, uint32_t* value)
{
    SimRecord("pelGetRegister", reg, static_cast<const void*>(value));
    return Get("pelGetRegister", Indexed("register", reg), value);
}

SIM_EXPORT int pelSetRegister(uint32_t reg, uint32_t value)
{
    SimRecord("pelSetRegister", reg, value);
    return Set("pelSetRegister", Indexed("register", reg), value);
}
