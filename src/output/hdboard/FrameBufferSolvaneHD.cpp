#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "gl/CS.h"
#include "output/OutputConsumer.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/hdboard/HdBoardClock.h"
#include "output/hdboard/HdBoardStandards.h"
#include "output/hdboard/HdDriverInstaller.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/StringEntryDialog.h"

namespace orvia {

namespace {

constexpr int32_t kHdOpenOne = 1;
constexpr uint32_t kHdModeBit = 0x8000;      // status register: the board is in HD mode
constexpr uint32_t kHdFirmwareShift = 16;    // status register: firmware version, 5 bits
constexpr uint32_t kHdFirmwareMask = 0x1F;
constexpr uint32_t kHdControlBit20 = 1u << 20;
constexpr uint32_t kHdResetWord = 0x00400400;
constexpr int32_t kHdAdvancedTextLength = 32;
// Standard number 3 (720 lines) is the board's one progressive standard.
constexpr int32_t kHdProgressiveNumber = 3;

} // namespace

CFrameBufferSolvaneHD::CFrameBufferSolvaneHD(IFrameBufferManager* manager, int32_t standard)
    : CSimulatedFrameBuffer(manager, DefaultHdStandardWord(standard), ExactFrameRate(29.97), false),
      m_clock(SteadyHdBoardClock())
{
    SetPixelFormat(kFrameFormatBgra);
    m_standardNumber = standard;
    m_libraryUsed = CHdDriverLibrary::Process().Acquire(HdDriverSettings::Read()) == CHdDriverLibrary::kLoaded;
    int32_t width = 0;
    int32_t height = 0;
    if (GetVideoStandardSize(standard, &width, &height, this))
        SetPictureSize(width, height);
}

CFrameBufferSolvaneHD::~CFrameBufferSolvaneHD()
{
    StopPlayThreads();
    m_pool.reset();
    CFrameBufferSolvaneHD::Close();
    if (m_libraryUsed)
        CHdDriverLibrary::Process().Release();
}

void CFrameBufferSolvaneHD::SetClock(std::shared_ptr<IHdBoardClock> clock)
{
    m_clock = clock ? std::move(clock) : SteadyHdBoardClock();
}

bool CFrameBufferSolvaneHD::Open(int32_t mode, int32_t board, int32_t)
{
    if (mode != kHdOpenOne || board < 0 || m_open)
        return m_open && mode == kHdOpenOne;
    CHdDriverLibrary& library = CHdDriverLibrary::Process();
    char text[SOLVANEHD_TEXT_BYTES] = {};
    if (!library.IsLoaded() || Driver().CountCards() <= board || !Driver().Open(board, text)) {
        CLogger::Instance().Log(7, "SolvaneHD", "HD board %d did not open%s%s", board, text[0] ? ": " : "",
                                text[0] ? text : "");
        SetBoardNum(-1);
        return false;
    }
    SetBoardNum(board);
    m_open = true;
    library.Own(board, this);
    Driver().SetNotifyFunc(board, &CHdDriverLibrary::Notify);
    SetStandard(DefaultHdStandardWord(m_standardNumber));
    ResetBoardControl();
    return true;
}

void CFrameBufferSolvaneHD::Close()
{
    if (!m_open)
        return;
    const int32_t board = GetBoardNum();
    Driver().SetNotifyFunc(board, nullptr);
    CHdDriverLibrary::Process().Own(board, nullptr);
    Driver().Close(board);
    m_open = false;
}

void CFrameBufferSolvaneHD::ResetBoardControl()
{
    WriteRegister(kBar0, kControl, ~kHdControlBit20, SOLVANEHD_REG_AND);
    WriteRegister(kBar0, kReset, kHdResetWord, SOLVANEHD_REG_WRITE);
}

bool CFrameBufferSolvaneHD::ReadRegister(int32_t bar, uint32_t offset, uint32_t* value) const
{
    *value = 0;
    return m_open && Driver().GetRegister(GetBoardNum(), bar, offset, value) != 0;
}

void CFrameBufferSolvaneHD::WriteRegister(int32_t bar, uint32_t offset, uint32_t value, int32_t operation) const
{
    if (m_open)
        Driver().SetRegister(GetBoardNum(), bar, offset, value, operation);
}

QString CFrameBufferSolvaneHD::GetBoardType() const
{
    return IsHD() ? QStringLiteral("SHD HD-Mode") : QStringLiteral("SHD SD-Mode");
}

bool CFrameBufferSolvaneHD::GetVersion(QString* text) const
{
    uint32_t status = 0;
    ReadRegister(kBar0, kStatus, &status);
    if (text)
        *text = QString::number((status >> kHdFirmwareShift) & kHdFirmwareMask);
    return true;
}

bool CFrameBufferSolvaneHD::IsHD() const
{
    uint32_t status = 0;
    return ReadRegister(kBar0, kStatus, &status) && (status & kHdModeBit) != 0;
}

bool CFrameBufferSolvaneHD::IsInterlaced() const
{
    return GetStandardNumber() != kHdProgressiveNumber;
}

bool CFrameBufferSolvaneHD::IsStandardSupported(int32_t number) const
{
    switch (number) {
    case 0:
    case 1: return !IsHD();
    case 2:
    case 3: return IsHD();
    default: return false;
    }
}

bool CFrameBufferSolvaneHD::GetDelayRange(int32_t* minimum, int32_t* byDefault, int32_t* maximum,
                                          bool horizontal) const
{
    uint32_t control = 0;
    ReadRegister(kBar0, kControl, &control);
    uint32_t word = 0;
    CFrameBuffer::GetStandard(&word);
    const HdDelayLimits limits = GetHdDelayLimits(word, control);
    *minimum = horizontal ? limits.horizontalMin : limits.verticalMin;
    *byDefault = horizontal ? limits.horizontalDefault : limits.verticalDefault;
    *maximum = horizontal ? limits.horizontalMax : limits.verticalMax;
    return true;
}

bool CFrameBufferSolvaneHD::ReinstallKernelDriver()
{
    return InstallHdKernelDriver(CHdDriverLibrary::Process().ProgramFolder(), *m_clock);
}

uint32_t CFrameBufferSolvaneHD::BoardFrameBytes() const
{
    uint32_t bytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    if (m_open)
        Driver().GetFrameValues(GetBoardNum(), &bytes, &width, &height);
    return bytes;
}

bool CFrameBufferSolvaneHD::AdvancedSettings(void*)
{
    IStringEntryDialog* dialog = Service<IStringEntryDialog>();
    QString text;
    if (!dialog || !dialog->Ask(QStringLiteral("SolvaneHD Board %1: registers, clear or driver").arg(GetBoardNum()),
                                kHdAdvancedTextLength, &text))
        return false;
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("registers")) {
        DumpRegisters();
        return true;
    }
    if (word == QLatin1String("clear"))
        return ClearAllFrameBuffers();
    if (word == QLatin1String("driver"))
        return ReinstallKernelDriver();
    CLogger::Instance().Log(3, "SolvaneHD", "FB%d: no board service \"%s\"", GetNumber(), qPrintable(word));
    return false;
}

} // namespace orvia
