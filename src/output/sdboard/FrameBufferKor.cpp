#include "output/sdboard/FrameBufferKor.h"

#include "gl/CS.h"
#include "output/OutputConsumer.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/sdboard/BlixInterface.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr int32_t kKorOpenOne = 1;
// The standard words of the two standards (number, interlaced scan, rate code).
constexpr uint32_t kKorWord525 = 0x210, kKorWord625 = 0x311;
constexpr int32_t kKorBlanking525 = 20, kKorBlanking625 = 23;
// The features made at construction: thumbnails, RGBA byte order, rows bottom-up.
constexpr int32_t kKorFeatureThumbnails = 2, kKorFeatureRgba = 6, kKorFeatureBottomUp = 7;
constexpr int32_t kKorFeatureLiveView = 0, kKorFeatureDeinterlace = 1;
constexpr int32_t kKorGenlockMaskDefault = 3, kKorGenlockMask2384 = 11;
constexpr int32_t kKorStillSpareLines = 7;
constexpr int32_t kKorReadWidth = 720;
constexpr int32_t kKorReadLines = CBlixInterface::kLines625;

float KorFrameRate(int32_t standard)
{
    return standard == 1 ? 25.0f : 29.97f;
}

uint32_t KorStandardWord(int32_t standard)
{
    return standard == 1 ? kKorWord625 : kKorWord525;
}

std::string KorCommandLine(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).toStdString();
}

} // namespace

CFrameBufferKor::CFrameBufferKor(IFrameBufferManager* manager, int32_t standard, const QStringList& arguments)
    : CSimulatedFrameBuffer(manager, KorStandardWord(standard), ExactFrameRate(KorFrameRate(standard)), false),
      m_commandLine(KorCommandLine(arguments))
{
    SetPixelFormat(kFrameFormatRgba);
    CFrameBuffer::SetFeature(kKorFeatureThumbnails, true);
    CFrameBuffer::SetFeature(kKorFeatureRgba, true);
    CFrameBuffer::SetFeature(kKorFeatureBottomUp, true);
    SetVideoRes(standard);
}

CFrameBufferKor::~CFrameBufferKor()
{
    StopPlayThreads();
    CFrameBufferKor::Close();
}

bool CFrameBufferKor::Open(int32_t mode, int32_t board, int32_t)
{
    if (mode != kKorOpenOne || board < 0)
        return false;
    SetBoardNum(board);
    if (m_interface)
        return true;
    m_interface = std::make_unique<CBlixInterface>(this, board, m_standardNumber == 1, m_commandLine);
    if (m_interface->IsLibraryLoaded() && board < m_interface->BoardCount() && m_interface->Boot()) {
        m_boardPlaysByItself.store(ReadsBoardPlayLoopSetting());
        CLogger::Instance().Log(1, "BLIXCmd", "FB%d %s opened, board flags 0x%X", GetNumber(),
                                GetBoardType().toLocal8Bit().constData(), GetBoardFlags());
        return true;
    }
    m_interface.reset();
    SetBoardNum(-1);
    return false;
}

void CFrameBufferKor::Close()
{
    if (m_interface) {
        if (m_interface->IsBooted())
            m_interface->Close();
        m_interface.reset();
    }
    ReleaseMemorySources();
    SetBoardNum(-1);
}

QString CFrameBufferKor::GetBoardType() const
{
    int32_t code = 0;
    GetProductCode(&code);
    switch (code) {
    case CBlixInterface::kProductSqueeze: return QStringLiteral("ZarnLE Squeeze");
    case CBlixInterface::kProductSd64a: return QStringLiteral("ZarnLE 64a");
    case CBlixInterface::kProductSd64: return QStringLiteral("ZarnLE 64");
    case CBlixInterface::kProductSd: return QStringLiteral("ZarnLE");
    default: return QStringLiteral("Unknown Solvane");
    }
}

bool CFrameBufferKor::GetVersion(QString* text) const
{
    if (!m_interface || !text)
        return false;
    *text = QString::fromStdString(m_interface->GetFirmwareVersion());
    return true;
}

bool CFrameBufferKor::GetProductCode(int32_t* code) const
{
    if (!m_interface || !code)
        return false;
    *code = m_interface->GetProductCode();
    return true;
}

uint32_t CFrameBufferKor::BoardFlagsFor(int32_t productCode)
{
    switch (productCode) {
    case CBlixInterface::kProductSd:
    case CBlixInterface::kProductSd64:
    case CBlixInterface::kProductSd64a: return kPlainSdBoardFlag;
    default: return 0;
    }
}

uint32_t CFrameBufferKor::GetBoardFlags() const
{
    int32_t code = 0;
    return GetProductCode(&code) ? BoardFlagsFor(code) : 0;
}

bool CFrameBufferKor::HasAncillaryData() const
{
    int32_t code = 0;
    return !GetProductCode(&code) || code != CBlixInterface::kProductSd64a;
}

bool CFrameBufferKor::HasAdvancedSettingsFor(const QString& version)
{
    return !version.isEmpty() && !version.back().isDigit();
}

uint32_t CFrameBufferKor::GetControlMask() const
{
    // The frame buffer's rows: the common ones, the video input's, and
    // those of the ancillary data and first aid where the board has them.
    uint32_t mask = kCommonControlRows | kVideoInputRow | kConfigurableInputRows;
    if (HasAncillaryData())
        mask |= kAncillaryRows;
    if (HasAdvancedSettings())
        mask |= kAdvancedRow;
    int32_t code = 0;
    GetProductCode(&code);
    return ControlMaskFor(code, mask);
}

uint32_t CFrameBufferKor::ControlMaskFor(int32_t productCode, uint32_t mask)
{
    if (productCode == CBlixInterface::kProductSqueeze)
        return mask & ~kSqueezeLacksRows;
    if (productCode == CBlixInterface::kProductSd64a)
        return (mask & ~kSd64aLacksRows) | kSd64aAddsRows;
    return mask;
}

bool CFrameBufferKor::IsSqueezeBoard() const
{
    return m_interface && m_interface->IsSqueezeBoard();
}

bool CFrameBufferKor::GetAdjustRange(int32_t* minimum, int32_t* byDefault, int32_t* maximum, bool horizontal) const
{
    if (minimum)
        *minimum = horizontal ? kHorizontalMin : kVerticalMin;
    if (byDefault)
        *byDefault = 0;
    if (maximum)
        *maximum = horizontal ? kHorizontalMax : kVerticalMax;
    return true;
}

bool CFrameBufferKor::SetStandard(uint32_t word)
{
    if (word == 0 || word == kKorWord525) {
        if (!SetOption(CBlixInterface::kOption486Lines, 0))
            return false;
        SetOption(CBlixInterface::kOptionBlanking, kKorBlanking525);
        return CFrameBuffer::SetStandard(word);
    }
    if (word == 1 || word == kKorWord625) {
        if (!SetOption(CBlixInterface::kOption576Lines, 0))
            return false;
        SetOption(CBlixInterface::kOptionBlanking, kKorBlanking625);
        return CFrameBuffer::SetStandard(word);
    }
    return false;
}

bool CFrameBufferKor::IsStandardSupported(int32_t number) const
{
    return number == 0 || number == 1;
}

bool CFrameBufferKor::SetVideoRes(int32_t number)
{
    CLogger::Instance().Log(1, "FB", "SetVideoRes %d, was %d", number, m_standardNumber);
    if (number == m_standardNumber)
        return true;
    if (!IsStandardSupported(number) || IsRunning()) {
        CLogger::Instance().Log(1, "FB", "VideoRes %d not supported", number);
        return false;
    }
    ReleaseMemorySources();
    int32_t width = 0;
    int32_t height = 0;
    GetVideoStandardSize(number, &width, &height, this);
    m_standardNumber = number;
    SetResolution(CS(width, height, 1, 1, 0, 0, KorFrameRate(number)));
    m_still.assign(static_cast<size_t>(height + kKorStillSpareLines) * static_cast<size_t>(width), 0u);
    m_frame.assign(static_cast<size_t>(height) * static_cast<size_t>(width), 0u);
    CreateMemorySources();
    return CSimulatedFrameBuffer::SetVideoRes(number);
}

void CFrameBufferKor::CreateMemorySources()
{
    if (m_preloadSource)
        m_preloadSource->SetFrameCount(m_preloadFrames);
    else
        m_preloadSource = std::make_unique<CMemorySrc>(m_standardNumber, this, m_preloadFrames);
    if (m_animationSource)
        m_animationSource->SetFrameCount(kMinPreload);
    else
        m_animationSource = std::make_unique<CMemorySrc>(m_standardNumber, this, kMinPreload);
}

void CFrameBufferKor::ReleaseMemorySources()
{
    m_preloadSource.reset();
    m_animationSource.reset();
}

bool CFrameBufferKor::SetPreloadFrames(int32_t frames)
{
    m_preloadFrames = std::clamp(frames, kMinPreload, kMaxPreload);
    if (m_preloadSource)
        m_preloadSource->SetFrameCount(m_preloadFrames);
    else
        m_preloadSource = std::make_unique<CMemorySrc>(m_standardNumber, this, m_preloadFrames);
    m_preloadSource->SetCurrentFrame(-1);
    return true;
}

int32_t CFrameBufferKor::GetQueuedFrameCount() const
{
    return std::max(m_preloadSource ? m_preloadSource->GetTotalFrames() : 0, kMinPreload);
}

bool CFrameBufferKor::SetGenlock(int32_t source)
{
    int32_t code = 0;
    if (!GetProductCode(&code) || code == 0)
        return false;
    if (code == CBlixInterface::kProductSd64a) {
        switch (source) {
        case 0: return SetOption(22, 0);
        case 1: return SetOption(15, 0);
        case 3: return SetOption(21, 0);
        default: return false;
        }
    }
    switch (source) {
    case 0: return SetOption(15, 0);
    case 1: return SetOption(14, 0);
    default: return false;
    }
}

int32_t CFrameBufferKor::GenlockAvailable() const
{
    int32_t code = 0;
    return GetProductCode(&code) && code == CBlixInterface::kProductSd64a ? kKorGenlockMask2384
                                                                          : kKorGenlockMaskDefault;
}

bool CFrameBufferKor::SetOption(int32_t number, int32_t value)
{
    CSimulatedFrameBuffer::SetOption(number, value);
    // The video adjusts stay within this output's ranges.
    if (number == OutputOption::kVerticalOffset || number == OutputOption::kHorizontalOffset) {
        int32_t minimum = 0;
        int32_t maximum = 0;
        GetAdjustRange(&minimum, nullptr, &maximum, number == OutputOption::kHorizontalOffset);
        if (value < minimum || value > maximum)
            return false;
    }
    return m_interface && m_interface->ApplyOption(number, value);
}

void CFrameBufferKor::SetFeature(int32_t number, bool on)
{
    CSimulatedFrameBuffer::SetFeature(number, on);
    if (!m_interface)
        return;
    if (number == kKorFeatureLiveView)
        m_interface->SendCommand(on ? "\\VB\\0\\\\" : "\\VB\\1\\\\");
    else if (number == kKorFeatureDeinterlace && on)
        m_interface->SendCommand("\\VN\\\\");
}

bool CFrameBufferKor::CaptureSample(int32_t sample)
{
    if (sample < 0 || sample > kSampleCount || !m_interface)
        return false;
    const int32_t count = sample == 0 ? kSampleCount : 1;
    // The capture slot the samples start at: the base keeps no capture word, so the first.
    const int32_t start = 0;
    const int32_t thumbnails = GetFeature(kKorFeatureThumbnails) ? 1 : 0;
    m_interface->SendCommand("\\VZ\\S\\" + std::to_string(count) + "\\" + std::to_string(start) + "\\"
                             + std::to_string(thumbnails) + "\\\\");
    m_interface->SendCommand("\\VZ\\B\\" + std::to_string(sample) + "\\\\");
    return true;
}

bool CFrameBufferKor::DisplaySample(int32_t sample)
{
    if (sample < 0 || sample > kSampleCount || !m_interface)
        return false;
    const bool deinterlace = GetFeature(kKorFeatureDeinterlace) != 0;
    return m_interface->SendCommand("\\VZ\\F\\" + std::to_string(sample) + (deinterlace ? "\\1\\\\" : "\\\\"));
}

bool CFrameBufferKor::ClearSample(int32_t sample)
{
    if (sample < 0 || sample > kSampleCount)
        return false;
    return Stop(false);
}

bool CFrameBufferKor::GetCapturedPixels(std::vector<uint32_t>* pixels)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!pixels || !m_interface || !GetVideoSize(&width, &height) || width < 1 || height < 1)
        return false;
    // The board's read covers its raster: 720 pixels by the lines of its
    // scan, at most those of 625 lines.
    std::vector<uint32_t> read(static_cast<size_t>(kKorReadWidth) * kKorReadLines);
    if (!m_interface->ReadFrame(read.data()))
        return false;
    pixels->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    const int32_t columns = std::min(width, kKorReadWidth);
    const int32_t rows = std::min(height, kKorReadLines);
    for (int32_t y = 0; y < rows; ++y) {
        std::copy_n(read.begin() + static_cast<ptrdiff_t>(y) * kKorReadWidth, columns,
                    pixels->begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return true;
}

bool CFrameBufferKor::GetSerialNumber(QString* text) const
{
    if (!text)
        return false;
    if (!m_interface) {
        *text = QStringLiteral("Cannot communicate with FB");
        return false;
    }
    std::string serial;
    const bool read = m_interface->GetSerialNumber(&serial);
    *text = QString::fromLatin1(serial.c_str());
    return read;
}

bool CFrameBufferKor::Stop(bool erase)
{
    CSimulatedFrameBuffer::Stop(erase);
    return m_interface && m_interface->SendCommand("\\PB\\\\");
}

bool CFrameBufferKor::SwapBoard(CFrameBuffer* other)
{
    auto* board = dynamic_cast<CFrameBufferKor*>(other);
    if (!board || (GetOutputKind() & other->GetOutputKind()) == 0)
        return false;
    std::swap(m_interface, board->m_interface);
    for (CFrameBufferKor* buffer : {this, board}) {
        buffer->SetBoardNum(buffer->m_interface ? buffer->m_interface->GetBoardIndex() : -1);
        if (buffer->m_interface)
            buffer->m_interface->SetOwner(buffer);
    }
    return true;
}

} // namespace orvia
