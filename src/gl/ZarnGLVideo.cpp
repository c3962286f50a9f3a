#include "gl/ZarnGL.h"

#include "gl/PelEntryTypes.h"

// The video input/output, video type and time code of CZarnGL. The video
// input/output entries succeed only when they answer exactly 1. Every getter
// refuses a null pointer before it locks or traces (the board would write
// through it).

namespace {

using PelIndex = PelVTable::Index;
using VideoIndex = PelVideoVTable::Index;

constexpr uint32_t kFirstKeyer = 0x8;
constexpr uint32_t kSecondKeyer = 0x40000000;
constexpr uint32_t kShaper = 0x90;

} // namespace

// A video input/output call: lock, trace (the base operation `base`), the
// entry of the video table as type `type` with `arguments`, timing line
// `timing`, unlock; true when the entry answers exactly 1.
#define ORVIA_ZARN_VIDEO_CALL(base, type, index, arguments, timing)                                      \
    const CallLock lock(*this);                                                                          \
    base;                                                                                                \
    auto entry = Video<type*>(VideoIndex::index);                                                        \
    const bool ok = entry && entry arguments == 1;                                                       \
    TimeLog(timing);                                                                                     \
    return ok;

bool CZarnGL::VideoStandard(int* standard)
{
    if (!standard)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoStandard(standard), pelGetInt_t, pelGetVideoStandard, (standard),
                          "VideoStandard")
}

bool CZarnGL::VideoStandard(int standard)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoStandard(standard), pelSetInt_t, pelSetVideoStandard, (standard),
                          "VideoStandard")
}

bool CZarnGL::ReferenceSelect(int* source)
{
    if (!source)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::ReferenceSelect(source), pelGetInt_t, pelGetReferenceSelect, (source),
                          "ReferenceSelect")
}

bool CZarnGL::ReferenceSelect(int source)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::ReferenceSelect(source), pelSetInt_t, pelSetReferenceSelect, (source),
                          "ReferenceSelect")
}

bool CZarnGL::AnalogOutput(int* mode)
{
    if (!mode)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::AnalogOutput(mode), pelGetInt_t, pelGetAnalogOutput, (mode), "AnalogOutput")
}

bool CZarnGL::AnalogOutput(int mode)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::AnalogOutput(mode), pelSetInt_t, pelSetAnalogOutput, (mode), "AnalogOutput")
}

bool CZarnGL::AnalogSync(int* mode)
{
    if (!mode)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::AnalogSync(mode), pelGetInt_t, pelGetAnalogSync, (mode), "AnalogSync")
}

bool CZarnGL::AnalogSync(int mode)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::AnalogSync(mode), pelSetInt_t, pelSetAnalogSync, (mode), "AnalogSync")
}

bool CZarnGL::VideoOutput(int output, int* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoOutput(output, value), pelGetVideoOutput_t, pelGetVideoOutput,
                          (output, value), "VideoOutput")
}

bool CZarnGL::VideoOutput(int output, int value)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoOutput(output, value), pelSetVideoOutput_t, pelSetVideoOutput,
                          (output, value), "VideoOutput")
}

bool CZarnGL::SlotDelay(uint32_t slot, uint32_t* delay)
{
    if (!delay)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::SlotDelay(slot, delay), pelGetSlotDelay_t, pelGetSlotDelay, (slot, delay),
                          "SlotDelay")
}

bool CZarnGL::SlotDelay(uint32_t slot, uint32_t delay)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::SlotDelay(slot, delay), pelSetSlotDelay_t, pelSetSlotDelay, (slot, delay),
                          "SlotDelay")
}

bool CZarnGL::VideoIOHDelay(uint32_t* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOHDelay(value), pelGetWord_t, pelGetVideoIOHDelay, (value), "VideoIOHDelay")
}

// The bit operation appears only in the trace line: the entry takes the value.
bool CZarnGL::VideoIOHDelay(uint32_t value, pelBitop op)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOHDelay(value, op), pelSetWord_t, pelSetVideoIOHDelay, (value),
                          "VideoIOHDelay")
}

bool CZarnGL::VideoIOVDelay(uint32_t* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOVDelay(value), pelGetWord_t, pelGetVideoIOVDelay, (value), "VideoIOVDelay")
}

bool CZarnGL::VideoIOVDelay(uint32_t value, pelBitop op)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOVDelay(value, op), pelSetWord_t, pelSetVideoIOVDelay, (value),
                          "VideoIOVDelay")
}

bool CZarnGL::VideoIOCSR(uint32_t* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOCSR(value), pelGetWord_t, pelGetVideoIOCSR, (value), "GetVideoIOCSR")
}

bool CZarnGL::VideoIOCSR(uint32_t value, pelBitop op)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOCSR(value, op), pelSetVideoIOCSR_t, pelSetVideoIOCSR,
                          (value, static_cast<int>(op)), "SetVideoIOCSR")
}

bool CZarnGL::VideoIOTimecodeSync()
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOTimecodeSync(), pelVideoIOAction_t, pelVideoIOTimecodeSync, (),
                          "VideoIOTimecodeSync")
}

bool CZarnGL::VideoIOReset()
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOReset(), pelVideoIOAction_t, pelVideoIOReset, (), "VideoIOReset")
}

bool CZarnGL::VideoIOSaveRegistry()
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOSaveRegistry(), pelVideoIOAction_t, pelVideoIOSaveRegistry, (),
                          "VideoIOSaveRegistry")
}

bool CZarnGL::VideoIOGetRegister(uint32_t reg, uint32_t* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOGetRegister(reg, value), pelGetRegister_t, pelGetRegister, (reg, value),
                          "VideoIOGetRegister")
}

bool CZarnGL::VideoIOSetRegister(uint32_t reg, uint32_t value)
{
    ORVIA_ZARN_VIDEO_CALL(CGL::VideoIOSetRegister(reg, value), pelSetRegister_t, pelSetRegister, (reg, value),
                          "VideoIOSetRegister")
}

// The flag entries: true when the flag comes back as exactly 1, whatever the
// entry answers.
bool CZarnGL::VideoIOIsHD()
{
    const CallLock lock(*this);
    CGL::VideoIOIsHD();
    int32_t flag = 0;
    if (auto entry = Video<pelVideoIOFlag_t*>(VideoIndex::pelVideoIOIsHD))
        entry(&flag);
    TimeLog("VideoIOIsHD");
    return flag == 1;
}

bool CZarnGL::VideoIOIsSDRevC()
{
    const CallLock lock(*this);
    CGL::VideoIOIsSDRevC();
    int32_t flag = 0;
    if (auto entry = Video<pelVideoIOFlag_t*>(VideoIndex::pelVideoIOIsSDRevC))
        entry(&flag);
    TimeLog("VideoIOIsSDRevC");
    return flag == 1;
}

// ---- keyer and shaper: read-modify-write of the CSR under one lock ----

int CZarnGL::VideoIOKeyerEnable()
{
    const CallLock lock(*this);
    CGL::VideoIOKeyerEnable();
    uint32_t csr = 0;
    int keyers = 0;
    if (VideoIOCSR(&csr))
        keyers = ((csr & kFirstKeyer) ? 0x1 : 0) | ((csr & kSecondKeyer) ? 0x2 : 0);
    TimeLog("VideoIOKeyerEnable");
    return keyers;
}

// 0x1 and 0x4 are the wanted states of the first and second keyer; 0x2 and
// 0x8 keep the first and second keyer as they are.
bool CZarnGL::VideoIOKeyerEnable(int enable)
{
    const CallLock lock(*this);
    CGL::VideoIOKeyerEnable(enable);
    uint32_t csr = 0;
    bool ok = false;
    if (VideoIOCSR(&csr)) {
        if (!(enable & 0x2))
            csr = (enable & 0x1) ? (csr | kFirstKeyer) : (csr & ~kFirstKeyer);
        if (!(enable & 0x8))
            csr = (enable & 0x4) ? (csr | kSecondKeyer) : (csr & ~kSecondKeyer);
        ok = VideoIOCSR(csr, pelBitopSet);
    }
    TimeLog("VideoIOKeyerEnable");
    return ok;
}

bool CZarnGL::VideoIOShaperEnable()
{
    const CallLock lock(*this);
    CGL::VideoIOShaperEnable();
    uint32_t csr = 0;
    const bool on = VideoIOCSR(&csr) && (csr & kShaper) != 0;
    TimeLog("VideoIOShaperEnable");
    return on;
}

bool CZarnGL::VideoIOShaperEnable(bool enable)
{
    const CallLock lock(*this);
    CGL::VideoIOShaperEnable(enable);
    uint32_t csr = 0;
    bool ok = false;
    if (VideoIOCSR(&csr))
        ok = VideoIOCSR(enable ? (csr | kShaper) : (csr & ~kShaper), pelBitopSet);
    TimeLog("VideoIOShaperEnable");
    return ok;
}

// ---- video type and frame rate ----

int CZarnGL::GetVideoType()
{
    const CallLock lock(*this);
    CGL::GetVideoType();
    if (auto entry = Pel<pelGetVideoType_t*>(PelIndex::pelGetVideoType))
        m_videoType = entry();
    TimeLog("GetVideoType");
    return m_videoType;
}

float CZarnGL::GetFrameRate()
{
    if (m_videoType == -1)
        GetVideoType();
    switch (m_videoType) {
    case 1: return 25.0f;
    case 4: return 24.0f;
    default: return 29.97f;
    }
}

bool CZarnGL::Interlaced()
{
    return m_videoType == 0 || m_videoType == 1 || m_videoType == 3;
}

bool CZarnGL::SegmentFrame()
{
    return m_videoType == 4;
}

// ---- time code ----

bool CZarnGL::GetTimeCode(void* context, uint32_t* code)
{
    if (!code)
        return false;
    const CallLock lock(*this);
    CGL::GetTimeCode(context, code);
    auto entry = Pel<pelGetTimeCode_t*>(PelIndex::pelGetTimeCode);
    if (entry)
        *code = entry(context);
    TimeLog("GetTimeCode");
    return entry != nullptr;
}

bool CZarnGL::GetTimeCode(void* context, unsigned char* hours, unsigned char* minutes, unsigned char* seconds,
                          unsigned char* frames)
{
    const CallLock lock(*this);
    CGL::GetTimeCode(context, hours, minutes, seconds, frames);
    bool ok = false;
    if (auto entry = Pel<pelGetTimeCode_t*>(PelIndex::pelGetTimeCode))
        ok = CGL::ConvertFromTimeCode(entry(context), hours, minutes, seconds, frames);
    TimeLog("GetTimeCode(h:m:s:f)");
    return ok;
}

bool CZarnGL::SetTimeCode(void* context, uint32_t code)
{
    const CallLock lock(*this);
    CGL::SetTimeCode(context, code);
    auto entry = Pel<pelSetTimeCode_t*>(PelIndex::pelSetTimeCode);
    const bool ok = entry && entry(context, code) != 0;
    TimeLog("SetTimeCode(long)");
    return ok;
}

// Unlike the packed form, this one reports success when the library lacks
// the entry (callers of the two forms rely on their answers as they are).
bool CZarnGL::SetTimeCode(void* context, unsigned char hours, unsigned char minutes, unsigned char seconds,
                          unsigned char frames)
{
    const CallLock lock(*this);
    CGL::SetTimeCode(context, hours, minutes, seconds, frames);
    uint32_t code = 0;
    bool ok = CGL::ConvertToTimeCode(hours, minutes, seconds, frames, &code);
    if (ok) {
        if (auto entry = Pel<pelSetTimeCode_t*>(PelIndex::pelSetTimeCode))
            ok = entry(context, code) != 0;
    }
    TimeLog("SetTimeCode(h:m:s:f)");
    return ok;
}

bool CZarnGL::HasVideoInput()
{
    const CallLock lock(*this);
    CGL::HasVideoInput();
    bool has = true;
    if (auto entry = Pel<pelVgeFeature_t*>(PelIndex::pelVgeFeature))
        has = entry(CurrentContext(), 1) != 0;
    TimeLog("HasVideoInput");
    return has;
}
