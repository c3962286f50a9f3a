// CFrameBufferSolvaneHD: standards, video resolutions, frame alignment,
// genlock and the options that are board switches or delays.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "gl/CS.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/hdboard/HdBoardClock.h"
#include "output/hdboard/HdBoardStandards.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint32_t kHdToHdMode = 0xA0000000;
constexpr uint32_t kHdToSdMode = 0x80000000;
constexpr int32_t kHdModeSwitchMs = 5000;
constexpr int32_t kHdStandardSettleMs = 100;
constexpr int32_t kHdAnimationExitMs = 400;
constexpr int32_t kHdStoreSettleMs = 1000;
constexpr int32_t kHdAlignStepMs = 1;
constexpr uint32_t kHdAlignStart = 0x14, kHdAlignStep = 0x11;
constexpr int32_t kHdVideoResItems = 2;
// Genlock: bits 8 to 10 of the control register; bit 0 of BAR 2 0x58 is source 3.
constexpr uint32_t kHdGenlockMask = 0x700;
constexpr uint32_t kHdGenlockBit8 = 0x100;
constexpr int32_t kHdGenlockInputSource = 3;
constexpr int32_t kHdOptionVerticalDelay = 17, kHdOptionHorizontalDelay = 18;
constexpr uint32_t kHdDelayMask = 0xFFFF;

struct HdGenlockBits
{
    int32_t source;
    uint32_t bits; // bits 8 to 10
};
constexpr HdGenlockBits kHdGenlockBits[] = {{0, 0x400}, {1, 0x300}, {2, 0x100}, {4, 0x500}};

// The options that are control-register switches: the first number sets the bit, the second clears it.
struct HdOptionBit
{
    int32_t on;
    int32_t off;
    uint32_t bit;
};
constexpr HdOptionBit kHdOptionBits[] = {{0, 1, 0x2},   {48, 49, 0x4},  {6, 7, 0x8},    {19, 20, 0x10},
                                         {3, 2, 0x20},  {45, 44, 0x80}, {43, 42, 0x800}};

// The two frame counters of the frame-pointer register are one apart (or wrapped).
bool HdCountersAligned(uint32_t pointers)
{
    const int32_t a = static_cast<int32_t>((pointers >> 20) & 0x1F);
    const int32_t b = static_cast<int32_t>((pointers >> 12) & 0x1F);
    return a - b == 1 || a - b == -13;
}

} // namespace

bool CFrameBufferSolvaneHD::AlignFrames()
{
    if (!IsOpen())
        return false;
    WriteRegister(kBar0, kFramePointers, kHdAlignStart, SOLVANEHD_REG_WRITE);
    m_clock->Sleep(kHdAlignStepMs);
    uint32_t pointers = 0;
    ReadRegister(kBar0, kFramePointers, &pointers);
    const int64_t start = m_clock->NowMs();
    while (!HdCountersAligned(pointers)) {
        if (IsCancelRequested() || m_clock->NowMs() - start >= kAlignLimitMs) {
            CLogger::Instance().Log(7, "SolvaneHD", "FB%d: board %d frame counters not aligned (0x%08x)%s",
                                    GetNumber(), GetBoardNum(), pointers,
                                    IsCancelRequested() ? ", play aborted" : ", given up");
            return false;
        }
        WriteRegister(kBar0, kFramePointers, kHdAlignStep, SOLVANEHD_REG_WRITE);
        m_clock->Sleep(kHdAlignStepMs);
        ReadRegister(kBar0, kFramePointers, &pointers);
    }
    return true;
}

bool CFrameBufferSolvaneHD::ApplyDriverStandard(int32_t code)
{
    const int32_t board = GetBoardNum();
    char text[SOLVANEHD_TEXT_BYTES] = {};
    if (!Driver().SetVideoStandard(board, code, text))
        return false;
    m_clock->Sleep(kHdStandardSettleMs);
    Driver().StopAnimation(board);
    Driver().ExitAnimation(board);
    m_clock->Sleep(kHdAnimationExitMs);
    AlignFrames();
    return true;
}

bool CFrameBufferSolvaneHD::SetStandard(uint32_t word)
{
    return SetStandardEx(word, false);
}

bool CFrameBufferSolvaneHD::SetStandardEx(uint32_t word, bool resetDelays)
{
    const HdBoardStandard* standard = FindHdStandardByWord(word);
    if (!standard || !IsOpen())
        return false;
    CLogger& log = CLogger::Instance();
    if (standard->hd != IsHD()) {
        log.Log(1, "SolvaneHD", "FB%d: board %d changes to %s mode", GetNumber(), GetBoardNum(),
                standard->hd ? "HD" : "SD");
        WriteRegister(kBar0, kControl, standard->hd ? kHdToHdMode : kHdToSdMode, SOLVANEHD_REG_WRITE);
        m_clock->Sleep(kHdModeSwitchMs);
        ReinstallKernelDriver();
    }
    ResetBoardControl();
    for (int32_t attempt = 0; attempt < kStandardTries; ++attempt) {
        ApplyDriverStandard(standard->driverCode);
        uint32_t now = 0;
        if (!GetStandard(&now) || now != word)
            continue;
        if (resetDelays) {
            int32_t minimum = 0, byDefault = 0, maximum = 0;
            GetDelayRange(&minimum, &byDefault, &maximum, true);
            SetOption(kHdOptionHorizontalDelay, byDefault);
            GetDelayRange(&minimum, &byDefault, &maximum, false);
            SetOption(kHdOptionVerticalDelay, byDefault);
        }
        Driver().StoreSettings(GetBoardNum());
        CFrameBuffer::SetStandard(word);
        m_clock->Sleep(kHdStoreSettleMs);
        ApplyDriverStandard(standard->driverCode);
        return true;
    }
    log.Log(7, "SolvaneHD", "FB%d: board %d refused standard 0x%x %d times: it keeps its standard", GetNumber(),
            GetBoardNum(), word, kStandardTries);
    return false;
}

bool CFrameBufferSolvaneHD::GetStandard(uint32_t* word) const
{
    uint32_t probe = 0;
    int32_t code = -1;
    if (!word || !ReadRegister(kBar2, kStandardProbe, &probe) || !Driver().GetVideoStandard(GetBoardNum(), &code))
        return false;
    const HdBoardStandard* standard = FindHdStandardByCode(code);
    if (!standard) {
        CLogger::Instance().Log(7, "SolvaneHD", "FB%d: board %d reports the unknown standard code %d", GetNumber(),
                                GetBoardNum(), code);
        return false;
    }
    *word = standard->word;
    return true;
}

bool CFrameBufferSolvaneHD::SetVideoRes(int32_t number)
{
    // The base SetStandard below asks for the resolution again: it is the one being set.
    if (m_inVideoRes)
        return true;
    if (!CanChangeStandard(number))
        return false;
    m_standardNumber = number;
    const uint32_t word = number == 0 || number == 1 || number == 3 ? static_cast<uint32_t>(number) : 2u;
    m_inVideoRes = true;
    CFrameBuffer::SetStandard(word);
    m_inVideoRes = false;
    int32_t width = 0;
    int32_t height = 0;
    if (GetVideoStandardSize(number, &width, &height, this)) {
        m_pool.reset();
        SetPictureSize(width, height);
        MakePool(kHdVideoResItems);
        SizePBufferContext(number);
    }
    AlignFrames();
    return CSimulatedFrameBuffer::SetVideoRes(number);
}

void CFrameBufferSolvaneHD::MakePool(int32_t items)
{
    if (!m_pool)
        m_pool = std::make_unique<CMemorySrc>(m_standardNumber, this, 0);
    m_pool->SetTracking(false);
    m_pool->SetFrameCount(std::max(items, kMinimumPreroll));
}

bool CFrameBufferSolvaneHD::GetGenlock(int32_t* source) const
{
    uint32_t input = 0;
    uint32_t control = 0;
    if (!source || !ReadRegister(kBar2, kGenlockInput, &input))
        return false;
    if ((input & 1u) != 0) {
        *source = kHdGenlockInputSource;
        return true;
    }
    ReadRegister(kBar0, kControl, &control);
    switch ((control >> 9) & 3u) {
    case 0: *source = 2; return true;
    case 1: *source = 1; return true;
    case 2: *source = (control & kHdGenlockBit8) != 0 ? 4 : 0; return true;
    default: return false;
    }
}

bool CFrameBufferSolvaneHD::SetGenlock(int32_t source)
{
    return SetGenlockEx(source, 0);
}

bool CFrameBufferSolvaneHD::SetGenlockEx(int32_t source, int32_t resetDelays)
{
    uint32_t control = 0;
    if (!ReadRegister(kBar0, kControl, &control))
        return true;
    if (source == kHdGenlockInputSource) {
        WriteRegister(kBar2, kGenlockInput, 1u, SOLVANEHD_REG_OR);
        return true;
    }
    const auto bits = std::find_if(std::begin(kHdGenlockBits), std::end(kHdGenlockBits),
                                   [source](const HdGenlockBits& b) { return b.source == source; });
    if (bits == std::end(kHdGenlockBits))
        return false;
    WriteRegister(kBar2, kGenlockInput, ~1u, SOLVANEHD_REG_AND);
    WriteRegister(kBar0, kControl, (control & ~kHdGenlockMask) | bits->bits, SOLVANEHD_REG_WRITE);
    if (resetDelays != 0) {
        int32_t minimum = 0, byDefault = 0, maximum = 0;
        GetDelayRange(&minimum, &byDefault, &maximum, true);
        SetOption(kHdOptionHorizontalDelay, byDefault);
        GetDelayRange(&minimum, &byDefault, &maximum, false);
        SetOption(kHdOptionVerticalDelay, byDefault);
    }
    return true;
}

bool CFrameBufferSolvaneHD::SetOption(int32_t number, int32_t value)
{
    const bool result = CSimulatedFrameBuffer::SetOption(number, value);
    if (!IsOpen())
        return result;
    if (number == kHdOptionHorizontalDelay || number == kHdOptionVerticalDelay) {
        const uint32_t delay = static_cast<uint32_t>(std::clamp(value, 0, static_cast<int32_t>(kHdDelayMask)));
        const uint32_t offset = number == kHdOptionHorizontalDelay ? kHorizontalDelay : kVerticalDelay;
        WriteRegister(kBar2, offset, ~kHdDelayMask, SOLVANEHD_REG_AND);
        WriteRegister(kBar2, offset, delay, SOLVANEHD_REG_OR);
        Driver().StoreSettings(GetBoardNum());
        return true;
    }
    for (const HdOptionBit& option : kHdOptionBits) {
        if (number != option.on && number != option.off)
            continue;
        if (number == option.on)
            WriteRegister(kBar0, kControl, option.bit, SOLVANEHD_REG_OR);
        else
            WriteRegister(kBar0, kControl, ~option.bit, SOLVANEHD_REG_AND);
        Driver().StoreSettings(GetBoardNum());
        return true;
    }
    return result;
}

} // namespace orvia
