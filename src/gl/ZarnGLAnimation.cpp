#include "gl/ZarnGL.h"

#include "gl/PelEntryTypes.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

// Field animations, escapes, registers, mixer and channel control, texture
// memory and video textures of CZarnGL.

namespace {

using PelIndex = PelVTable::Index;

constexpr uint32_t kEscapeDeleteFields = 1;
constexpr uint32_t kEscapeScheduleWrite = 4;
// The erase frame: fields 1 to 4.
constexpr uint32_t kEraseFrame[4] = {1, 2, 3, 4};
// The most writes one escape block can carry: its size in bytes,
// (2n + 3) * 4, must fit the entry's int.
constexpr int kMaxScheduledWrites = (INT_MAX / 4 - 3) / 2;

} // namespace

// A renderer call whose answer counts as success when it is non-zero.
#define ORVIA_ZARN_PEL_BOOL(base, type, index, arguments, timing)                                        \
    const CallLock lock(*this);                                                                          \
    base;                                                                                                \
    auto entry = Pel<type*>(PelIndex::index);                                                            \
    const bool ok = entry && entry arguments != 0;                                                       \
    TimeLog(timing);                                                                                     \
    return ok;

// A renderer call that reports only that the board was reached.
#define ORVIA_ZARN_PEL_REACHED(base, type, index, arguments, timing)                                     \
    const CallLock lock(*this);                                                                          \
    base;                                                                                                \
    auto entry = Pel<type*>(PelIndex::index);                                                            \
    if (entry)                                                                                           \
        entry arguments;                                                                                 \
    TimeLog(timing);                                                                                     \
    return entry != nullptr;

void* CZarnGL::CreateAnimation(void* context, uint32_t count)
{
    const CallLock lock(*this);
    CGL::CreateAnimation(context, count);
    auto entry = Pel<pelCreateAnimation_t*>(PelIndex::pelCreateAnimation);
    void* animation = entry ? entry(context, count) : nullptr;
    TimeLog("CreateAnimation");
    return animation;
}

bool CZarnGL::DeleteAnimation(void* context, void* animation)
{
    const CallLock lock(*this);
    CGL::DeleteAnimation(context, animation);
    if (auto entry = Pel<pelDeleteAnimation_t*>(PelIndex::pelDeleteAnimation))
        entry(context, animation);
    TimeLog("DeleteAnimation");
    return true;
}

void CZarnGL::DeleteAllAnimations(void* context)
{
    const CallLock lock(*this);
    CGL::DeleteAllAnimations(context);
    if (auto entry = Pel<pelDeleteAllAnimations_t*>(PelIndex::pelDeleteAllAnimations))
        entry(context);
    TimeLog("DeleteAllAnimations");
}

// Without the entry the answer is the count, as a library of the older kind
// gave it.
int CZarnGL::AnimAddField(void* context, void* animation, unsigned int count, void* fields)
{
    const CallLock lock(*this);
    CGL::AnimAddField(context, animation, count, fields);
    auto entry = Pel<pelAnimAddField_t*>(PelIndex::pelAnimAddField);
    const int added = entry ? entry(context, animation, count, fields) : static_cast<int>(count);
    TimeLog("AnimAddField");
    return added;
}

// Records of (value, id), handed to the four-argument form; no lock or trace
// of its own.
int CZarnGL::AnimAddField(void* context, void* animation, unsigned int count, unsigned int* ids, int value)
{
    std::vector<uint32_t> records;
    if (count && !ids)
        return 0;
    try {
        records.resize(static_cast<size_t>(count) * 2);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (unsigned int i = 0; i < count; ++i) {
        records[2 * i] = static_cast<uint32_t>(value);
        records[2 * i + 1] = ids[i];
    }
    return AnimAddField(context, animation, count, records.empty() ? nullptr : records.data());
}

int CZarnGL::AnimAddFields(void* context, void* animation, unsigned int count, unsigned int* ids, void** data)
{
    const CallLock lock(*this);
    CGL::AnimAddFields(context, animation, count, ids, data);
    auto entry = Pel<pelAnimAddFields_t*>(PelIndex::pelAnimAddFields);
    const int added = entry ? entry(context, animation, count, ids, data) : 0;
    TimeLog("AnimAddFields");
    return added;
}

int CZarnGL::AnimAddVideoFields(void* context, void* animation, unsigned int count, unsigned int* ids, void** data,
                                void* handle)
{
    const CallLock lock(*this);
    CGL::AnimAddVideoFields(context, animation, count, ids, data, handle);
    auto entry = Pel<pelAnimAddVideoFields_t*>(PelIndex::pelAnimAddVideoFields);
    const int added = entry ? entry(context, animation, count, ids, data, handle) : 0;
    TimeLog("AnimAddVideoFields");
    return added;
}

bool CZarnGL::AnimPlay(void* context, void* animation, void* record, char16_t* name)
{
    if (!record)
        return false;
    pelPlayRecord play;
    std::memcpy(&play, record, sizeof(play));
    ORVIA_ZARN_PEL_REACHED(CGL::AnimPlay(context, animation, record, name), pelAnimPlay_t, pelAnimPlay,
                           (context, animation, play, name), "AnimPlay")
}

bool CZarnGL::AnimFieldIncrement(void* context, void* animation, int increment)
{
    ORVIA_ZARN_PEL_REACHED(CGL::AnimFieldIncrement(context, animation, increment), pelAnimFieldIncrement_t,
                           pelAnimFieldIncrement, (context, animation, increment), "AnimFieldIncrement")
}

bool CZarnGL::AnimAddEraseFrame(void* context, void* animation)
{
    ORVIA_ZARN_PEL_REACHED(CGL::AnimAddEraseFrame(context, animation), pelAnimAddEraseFrame_t,
                           pelAnimAddEraseFrame, (context, animation, 4, kEraseFrame), "AnimAddEraseFrame")
}

void CZarnGL::AnimDeleteFields(void* context, void* animation)
{
    const CallLock lock(*this);
    CGL::AnimDeleteFields(context, animation);
    // The block is two 32-bit words: the code, then the animation handle cut
    // to the word the escape carries.
    const uint32_t block[2] = {kEscapeDeleteFields, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(animation))};
    if (auto entry = Pel<pelVgeEscape_t*>(PelIndex::pelVgeEscape))
        entry(context, block, sizeof(block), 0, 0);
    TimeLog("AnimDeleteFields");
}

// A negative count, a count too large for the block's size, missing writes
// or a block that cannot be allocated send nothing: the block would
// otherwise be shorter than what it announces.
void CZarnGL::ScheduleKarvWrite(uint32_t schedule, int count, tagRegData* writes)
{
    const CallLock lock(*this);
    CGL::ScheduleKarvWrite(schedule, count, writes);
    const bool valid = count >= 0 && count <= kMaxScheduledWrites && (count == 0 || writes);
    auto entry = Pel<pelVgeEscape_t*>(PelIndex::pelVgeEscape);
    if (valid && entry) {
        std::vector<uint32_t> block;
        try {
            block.resize(2 * static_cast<size_t>(count) + 3);
        } catch (const std::bad_alloc&) {
            block.clear();
        }
        if (!block.empty()) {
            block[0] = kEscapeScheduleWrite;
            block[1] = schedule;
            block[2] = static_cast<uint32_t>(count);
            for (int i = 0; i < count; ++i) {
                block[3 + 2 * i] = writes[i].reg;
                block[4 + 2 * i] = writes[i].value;
            }
            entry(CurrentContext(), block.data(), static_cast<int>(block.size() * 4), 0, 0);
        }
    }
    TimeLog("ScheduleKarvWrite");
}

bool CZarnGL::GetKarvRegister(void* context, uint32_t reg, uint32_t* value)
{
    if (!value)
        return false;
    ORVIA_ZARN_PEL_BOOL(CGL::GetKarvRegister(context, reg, value), pelGetKarvRegister_t, pelGetKarvRegister,
                        (context, reg, value), "GetKarvRegister")
}

bool CZarnGL::SetKarvRegister(void* context, uint32_t reg, uint32_t value, int flag)
{
    ORVIA_ZARN_PEL_BOOL(CGL::SetKarvRegister(context, reg, value, flag), pelSetKarvRegister_t, pelSetKarvRegister,
                        (context, reg, value, flag), "SetKarvRegister")
}

bool CZarnGL::GetMultiVgeMode(void* context)
{
    ORVIA_ZARN_PEL_BOOL(CGL::GetMultiVgeMode(context), pelGetMultiVgeMode_t, pelGetMultiVgeMode, (context),
                        "GetMultiVgeMode")
}

bool CZarnGL::SetMultiVgeMode(void* context, int mode)
{
    ORVIA_ZARN_PEL_BOOL(CGL::SetMultiVgeMode(context, mode), pelSetMultiVgeMode_t, pelSetMultiVgeMode,
                        (context, mode), "SetMultiVgeMode")
}

int32_t CZarnGL::GetVGESlot(void* context)
{
    const CallLock lock(*this);
    CGL::GetVGESlot(context);
    auto entry = Pel<pelGetVGESlot_t*>(PelIndex::pelGetVGESlot);
    const int32_t slot = entry ? entry(context) : -1;
    TimeLog("GetVGESlot");
    return slot;
}

bool CZarnGL::MixerControl(void* channel, int control, int mode, int value, int flags)
{
    ORVIA_ZARN_PEL_BOOL(CGL::MixerControl(channel, control, mode, value, flags), pelMixerControl_t,
                        pelMixerControl, (channel, control, mode, static_cast<unsigned int>(value), flags),
                        "MixerControl")
}

bool CZarnGL::ChannelControl(void* channel, int control, int mode, int value)
{
    ORVIA_ZARN_PEL_BOOL(CGL::ChannelControl(channel, control, mode, value), pelChannelOutControl_t,
                        pelChannelOutControl, (channel, control, mode, value), "ChannelControl")
}

bool CZarnGL::AlternateSource(void* channel, int source, int enable)
{
    ORVIA_ZARN_PEL_BOOL(CGL::AlternateSource(channel, source, enable), pelAlternateSource_t, pelAlternateSource,
                        (channel, source, enable), "AlternateSource")
}

bool CZarnGL::EnableWipeBuffer(void* channel, int buffer, int enable)
{
    ORVIA_ZARN_PEL_BOOL(CGL::EnableWipeBuffer(channel, buffer, enable), pelEnableWipeBuffer_t, pelEnableWipeBuffer,
                        (channel, buffer, enable), "EnableWipeBuffer")
}

void CZarnGL::TexFreeMem()
{
    const CallLock lock(*this);
    CGL::TexFreeMem();
    if (auto entry = Pel<pelTexFreeMem_t*>(PelIndex::pelTexFreeMem))
        entry();
    TimeLog("TexFreeMem");
}

void CZarnGL::VidTexImage2DPEL(int target, int level, int format, int width, int height)
{
    const CallLock lock(*this);
    CGL::VidTexImage2DPEL(target, level, format, width, height);
    if (auto entry = Pel<glVidTexImage2DPEL_t*>(PelIndex::glVidTexImage2DPEL))
        entry(target, level, format, width, height);
    TimeLog("VidTexImage2DPEL");
}

void CZarnGL::VidTexGetPixelsPEL(int buffer, unsigned char channel, void* pixels)
{
    const CallLock lock(*this);
    CGL::VidTexGetPixelsPEL(buffer, channel, pixels);
    if (auto entry = Pel<glVidTexGetPixelsPEL_t*>(PelIndex::glVidTexGetPixelsPEL))
        entry(buffer, channel, pixels);
    TimeLog("VidTexGetPixelsPEL");
}

bool CZarnGL::VidTexStopStreamingPEL()
{
    const CallLock lock(*this);
    CGL::VidTexStopStreamingPEL();
    if (auto entry = Pel<glVidTexStopStreamingPEL_t*>(PelIndex::glVidTexStopStreamingPEL))
        entry();
    const bool ok = GetError() == 0;
    TimeLog("VidTexStopStreamingPEL");
    return ok;
}
