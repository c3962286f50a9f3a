#include "devices/clipserver/ClipServerDdrHardware.h"

#include "devices/clipserver/ClipServerDdr.h"

#include <cstdio>
#include <cstdlib>

namespace orvia::devices {

namespace {

constexpr int32_t kNoDdrFrame = -1;
constexpr int32_t kDdrSecondsPerHour = 3600;
constexpr int32_t kDdrSecondsPerMinute = 60;
constexpr int32_t kDdrStepSpeed = 1;
constexpr int32_t kDdrPlaylistMode = 4;
constexpr int32_t kDdrClearFlags = 7;
constexpr int32_t kDdrClearRange = 100;
constexpr const char* kNotEnabledText = "The Clip Server DDR is not enabled";

} // namespace

CClipServerDdrHardware::CClipServerDdrHardware() = default;

CClipServerDdrHardware::~CClipServerDdrHardware()
{
    Disconnect();
}

std::string CClipServerDdrHardware::TimeCodeText(int32_t frame, int32_t framesPerSecond)
{
    const int32_t rate = framesPerSecond > 0 ? framesPerSecond : 1;
    const long seconds = frame / rate;
    char text[48] = {};
    std::snprintf(text, sizeof(text), "%02ld:%02ld:%02ld:%02ld", seconds / kDdrSecondsPerHour,
                  (seconds / kDdrSecondsPerMinute) % kDdrSecondsPerMinute, seconds % kDdrSecondsPerMinute,
                  static_cast<long>(frame % rate));
    return text;
}

bool CClipServerDdrHardware::EnsureConnection()
{
    return m_connection || Reconnect();
}

bool CClipServerDdrHardware::Reconnect()
{
    Disconnect();
    if (clipserver::CClipServerFile::EnableDDR()) {
        m_connection = std::make_unique<clipserver::CClipServerDdr>();
        SelectChannelAndMode();
    }
    return m_connection != nullptr;
}

bool CClipServerDdrHardware::WaitForTimeCode(int32_t unusedA, int32_t unusedB, int32_t frame)
{
    (void)unusedA;
    (void)unusedB;
    if (!EnsureConnection())
        return false;
    return m_connection->WaitForTimeCode(TimeCodeText(frame, UpdateFrameRate())) == 1;
}

std::string CClipServerDdrHardware::GetHostName() const
{
    return m_connection ? m_connection->Hostname() : std::string();
}

bool CClipServerDdrHardware::Disconnect()
{
    if (!m_connection)
        return false;
    m_connection->Close();
    m_connection.reset();
    return true;
}

int32_t CClipServerDdrHardware::SelectChannelAndMode()
{
    if (!EnsureConnection())
        return 0;
    m_connection->SetChannel();
    if (m_connection->EnablePlaylistMode()) {
        m_playlistModeActive = m_connection->PlaylistMode();
        return m_playlistModeActive;
    }
    if (m_playlistModeActive)
        m_connection->Stop();
    m_playlistModeActive = 0;
    return m_connection->EventMode();
}

bool CClipServerDdrHardware::Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint,
                                  int32_t outPoint, int32_t startOffset, int32_t keyDelay, int32_t audioDelay)
{
    (void)port;
    (void)flags;
    (void)inPoint;
    (void)outPoint;
    (void)startOffset;
    (void)keyDelay;
    (void)audioDelay;
    if (!EnsureConnection())
        return false;
    if (m_stopPending)
        m_connection->stopPending = true;
    m_stopPending = false;
    return m_connection->LoadEvent(std::atoi(clipName.c_str())) == 1;
}

bool CClipServerDdrHardware::Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop)
{
    (void)port;
    (void)playArgument;
    if (!EnsureConnection())
        return false;
    const int32_t rate = UpdateFrameRate();
    const std::string in = fromFrame == kNoDdrFrame ? std::string() : TimeCodeText(fromFrame, rate);
    const std::string out = toFrame == kNoDdrFrame ? std::string() : TimeCodeText(toFrame, rate);
    return m_connection->Play(in, out, loop ? 1 : 0, kNormalSpeed) == 1;
}

bool CClipServerDdrHardware::PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    (void)port;
    (void)inPoint;
    (void)outPoint;
    (void)argument;
    return false;
}

bool CClipServerDdrHardware::Stop(int32_t port)
{
    (void)port;
    if (m_playlistModeActive) {
        if (m_connection)
            m_stopPending = true;
        return m_connection != nullptr;
    }
    if (!EnsureConnection()) {
        Disconnect();
        return false;
    }
    return m_connection->Stop() == 1;
}

bool CClipServerDdrHardware::GoTo(int32_t port, int32_t frame)
{
    (void)port;
    if (!EnsureConnection())
        return false;
    if (m_stopPending && frame == 0) {
        m_connection->stopPending = true;
        m_stopPending = false;
    }
    return m_connection->Goto(TimeCodeText(frame, UpdateFrameRate())) == 1;
}

int32_t CClipServerDdrHardware::GetTimeCode(int32_t port)
{
    (void)port;
    if (!EnsureConnection())
        return 0;
    int32_t frames = 0;
    return m_connection->CurrentTimeCode(&frames) ? frames : -1;
}

bool CClipServerDdrHardware::Connected(int32_t port)
{
    (void)port;
    // A new connection object is not yet an answer from the server: it is
    // asked too.
    if (!m_connection && !Reconnect())
        return false;
    if (!clipserver::CClipServerFile::EnableDDR())
        return false;
    return m_connection->Connect(0) != 0;
}

QString CClipServerDdrHardware::ClipTitle() const
{
    return QStringLiteral("E&vent #");
}

QString CClipServerDdrHardware::GetErrorText() const
{
    if (m_connection && clipserver::CClipServerFile::EnableDDR())
        return QString::fromStdString(m_connection->GetLastHWError());
    return QString::fromLatin1(kNotEnabledText);
}

bool CClipServerDdrHardware::Jog(int32_t port, int32_t speed)
{
    (void)port;
    return EnsureConnection() && m_connection->Jog(speed) == 1;
}

bool CClipServerDdrHardware::FastFwd(int32_t port)
{
    (void)port;
    return EnsureConnection() && m_connection->FastForward() == 1;
}

bool CClipServerDdrHardware::Rewind(int32_t port)
{
    (void)port;
    return EnsureConnection() && m_connection->Rewind() == 1;
}

bool CClipServerDdrHardware::StepForward(int32_t port)
{
    return Jog(port, kDdrStepSpeed);
}

bool CClipServerDdrHardware::StepBack(int32_t port)
{
    return Jog(port, -kDdrStepSpeed);
}

bool CClipServerDdrHardware::Clear(int32_t port)
{
    Load(port, std::string(), kDdrClearFlags, 0, kDdrClearRange, kDdrClearRange, 0, 0);
    Play(port, kNoDdrFrame, kNoDdrFrame, kNoDdrFrame, false);
    Stop(port);
    return true;
}

int32_t CClipServerDdrHardware::GetDuration()
{
    if (!EnsureConnection())
        return 0;
    int32_t frames = 0;
    return m_connection->Duration(&frames) ? frames : 0;
}

bool CClipServerDdrHardware::IsMode4()
{
    return EnsureConnection() && m_connection->ModeQuery() == kDdrPlaylistMode;
}

} // namespace orvia::devices
