#include "devices/boardplayer/BoardPlayerHardware.h"

#include "core/preferences/Preferences.h"
#include "devices/boardplayer/BoardPlayerInterface.h"
#include "devices/boardplayer/SettingCommand.h"
#include "devices/ports/ClipFileChooser.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace orvia::devices {

namespace {

constexpr const char* kPlayerNotAvailable = "The Internal Clip Player is not available";
constexpr const char* kFileMissing = "The specified file does not exist";
constexpr const char* kControlPanelSetting = "Clip Player Control Panel";
constexpr int32_t kClearFlags = 7;
constexpr int32_t kClearRangeEnd = 100;
constexpr int32_t kNoPlayerFrame = -1;

void PauseBetweenClearSteps()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(CBoardPlayerHardware::kClearStepMs));
}

} // namespace

CBoardPlayerHardware::CBoardPlayerHardware() : m_interface(std::make_unique<CBoardPlayerInterface>()) {}

CBoardPlayerHardware::~CBoardPlayerHardware() = default;

bool CBoardPlayerHardware::Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint,
                                int32_t outPoint, int32_t startOffset, int32_t keyDelay, int32_t audioDelay)
{
    (void)port;
    (void)clipName;
    (void)flags;
    (void)inPoint;
    (void)outPoint;
    (void)startOffset;
    (void)keyDelay;
    (void)audioDelay;
    return false;
}

bool CBoardPlayerHardware::Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop)
{
    (void)port;
    (void)fromFrame;
    (void)toFrame;
    (void)playArgument;
    (void)loop;
    return false;
}

bool CBoardPlayerHardware::PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    (void)port;
    (void)inPoint;
    (void)outPoint;
    (void)argument;
    return true;
}

bool CBoardPlayerHardware::Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    (void)port;
    (void)inPoint;
    (void)outPoint;
    (void)argument;
    return true;
}

bool CBoardPlayerHardware::Stop(int32_t port)
{
    (void)port;
    return false;
}

bool CBoardPlayerHardware::GoTo(int32_t port, int32_t frame)
{
    (void)port;
    (void)frame;
    return false;
}

int32_t CBoardPlayerHardware::GetTimeCode(int32_t port)
{
    (void)port;
    return 0;
}

bool CBoardPlayerHardware::Connected(int32_t port)
{
    (void)port;
    return m_connected;
}

int32_t CBoardPlayerHardware::ActiveBoard(int32_t port)
{
    (void)port;
    return 0;
}

int32_t CBoardPlayerHardware::ClipExists(const std::string& clipName)
{
    if (QFileInfo::exists(QString::fromStdString(clipName)))
        return 1;
    if (m_interface)
        m_interface->SetLastError(QString::fromLatin1(kFileMissing));
    return 0;
}

int32_t CBoardPlayerHardware::GetLastErrorText(char* buffer, size_t size) const
{
    std::string text = kPlayerNotAvailable;
    if (m_interface) {
        text = m_interface->GetLastError().toStdString();
        if (text.empty() && !m_connected)
            text = kPlayerNotAvailable;
    }
    if (size == 0)
        return text.empty() ? 0 : 1;
    const size_t kept = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
    return text.empty() ? 0 : 1;
}

QString CBoardPlayerHardware::GetErrorText() const
{
    char text[kErrorTextBytes] = {};
    GetLastErrorText(text, sizeof(text));
    return QString::fromUtf8(text);
}

bool CBoardPlayerHardware::Shutdown(int32_t timeLimitMs)
{
    (void)timeLimitMs;
    return true;
}

bool CBoardPlayerHardware::Initialize(int32_t timeLimitMs)
{
    (void)timeLimitMs;
    if (!m_interface)
        m_interface = std::make_unique<CBoardPlayerInterface>();
    return true;
}

bool CBoardPlayerHardware::Clear(int32_t port)
{
    if (port >= 0)
        return false;
    Load(port, std::string(), kClearFlags, 0, kClearRangeEnd, kClearRangeEnd, 0, 0);
    PauseBetweenClearSteps();
    Play(port, kNoPlayerFrame, kNoPlayerFrame, kNoPlayerFrame, false);
    PauseBetweenClearSteps();
    Stop(port);
    return true;
}

bool CBoardPlayerHardware::Browse(QString& clipPath)
{
    ClipFileChoice choice;
    choice.title = QStringLiteral("Select AVI File");
    choice.filters = QStringLiteral("AVI Files (*.avi);;WAV Files (*.wav);;All Files (*.*)");
    choice.start = clipPath;
    if (choice.start.isEmpty()) {
        if (CMainFrame* frame = Service<CMainFrame>())
            choice.start = frame->Preferences().GetAssetPath(AssetKind::ClipFiles);
    }
    IClipFileChooser* chooser = Service<IClipFileChooser>();
    const QString chosen = chooser ? chooser->ChooseExistingFile(choice) : QString();
    clipPath = chosen;
    return !chosen.isEmpty();
}

bool CBoardPlayerHardware::Configure(int32_t& port)
{
    (void)port;
    return RunSettingCommand(QString::fromLatin1(kControlPanelSetting), nullptr);
}

} // namespace orvia::devices
