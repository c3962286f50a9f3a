#include "devices/clipserver/ClipServerFile.h"

#include "devices/clipserver/StillPixels.h"
#include "platform/log/Logger.h"

#include <cstdio>

namespace orvia::clipserver {

namespace {

constexpr size_t kLongestName = 64;
constexpr int32_t kBytesPerPixel = 4;
constexpr const char* kLogChannel = "ClipServer";

bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool HasControlCharacter(const std::string& text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

} // namespace

CClipServerFile::CClipServerFile(uint16_t port) : m_port(port) {}

CClipServerFile::CClipServerFile(const std::string& name, int32_t option) : m_name(name), m_option(option) {}

CClipServerFile::~CClipServerFile() = default;

bool CClipServerFile::EnsureOpen()
{
    const std::string host = ConfiguredHost().trimmed().toStdString();
    if (m_socket.Open(host, ReadPortSetting(m_port)))
        return true;
    m_error = m_socket.LastError();
    return false;
}

bool CClipServerFile::Ask(const Fields& request, Fields* reply)
{
    if (ReadFlagSetting(ClipServerFlag::Logging))
        CLogger::Instance().Log(1, kLogChannel, "Request %s", request.empty() ? "" : request[0].c_str());
    if (!EnsureOpen())
        return false;
    if (!m_socket.Exchange(request, reply)) {
        m_error = m_socket.LastError();
        return false;
    }
    if ((*reply)[0] != kReplyOk) {
        m_error = reply->size() > 1 ? (*reply)[1] : std::string("The clip server refused the request");
        return false;
    }
    return true;
}

int32_t CClipServerFile::Connect(int32_t option)
{
    (void)option;
    Fields reply;
    if (!Ask({"HELLO"}, &reply))
        return 0;
    ServerGreeting greeting;
    if (!ReadGreeting(reply, &greeting)) {
        m_error = "The clip server's greeting is damaged";
        Close();
        return 0;
    }
    m_version = greeting.version;
    m_deviceType = greeting.deviceType;
    m_channels = greeting.channels;
    return 1;
}

void CClipServerFile::Close()
{
    m_socket.Close();
}

QString CClipServerFile::ConfiguredHost() const
{
    return ReadHostSetting(Part());
}

void CClipServerFile::SetConfiguredHost(const QString& host)
{
    WriteHostSetting(Part(), host);
}

bool CClipServerFile::EnableBrowser() const
{
    return ReadFlagSetting(ClipServerFlag::Browser);
}

void CClipServerFile::SetEnableBrowser(bool on)
{
    WriteFlagSetting(ClipServerFlag::Browser, on);
}

bool CClipServerFile::EnableDDR()
{
    return ReadFlagSetting(ClipServerFlag::DdrEnabled);
}

void CClipServerFile::SetEnableDDR(bool on)
{
    WriteFlagSetting(ClipServerFlag::DdrEnabled, on);
}

std::string CClipServerFile::GetFormat() const
{
    return ReadFormatLength(Part()) == 8 ? "%08d" : "%04d";
}

void CClipServerFile::SetFormatLength(int32_t digits)
{
    WriteFormatLength(Part(), digits);
}

std::string CClipServerFile::GetLastHWError() const
{
    return m_error;
}

std::string CClipServerFile::ServerName(const std::string& name) const
{
    if (name.size() > kLongestName || HasControlCharacter(name))
        return {};
    if (!IsNumber(name))
        return name;
    char text[16] = {};
    std::snprintf(text, sizeof(text), ReadFormatLength(Part()) == 8 ? "%08d" : "%04d", std::stoi(name));
    return text;
}

bool CClipServerFile::GetFileInfo(StillInfo* info)
{
    const std::string name = ServerName(m_name);
    if (name.empty()) {
        m_error = "Invalid still name";
        return false;
    }
    Fields reply;
    if (!Ask({"INFO", name}, &reply))
        return false;
    if (!ReadStillInfo(reply, info)) {
        m_error = "The clip server's still information is damaged";
        return false;
    }
    LatestInfo() = *info;
    return true;
}

void CClipServerFile::GetStillSize(int32_t* width, int32_t* height)
{
    *width = -1;
    *height = -1;
    Fields reply;
    if (!Ask({"SIZE"}, &reply))
        return;
    int32_t w = 0;
    int32_t h = 0;
    if (!ReadStillSize(reply, &w, &h)) {
        m_error = "The clip server gave a still size it cannot have";
        return;
    }
    *width = w;
    *height = h;
}

bool CClipServerFile::TransferToQuelta(const std::string& destination, const std::vector<uint8_t>& pixels,
                                       int32_t width, int32_t height, const StillInfo* info)
{
    const std::string name = ServerName(destination);
    if (name.empty()) {
        m_error = "Invalid still name";
        return false;
    }
    if (width < 1 || height < 1 || width > kLargestStillSide || height > kLargestStillSide ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel) {
        m_error = "The picture does not have the still's size";
        return false;
    }
    Fields request{"PUT", name, std::to_string(width), std::to_string(height),
                   std::string(pixels.begin(), pixels.end())};
    if (info)
        request.insert(request.end(), info->texts.begin(), info->texts.end());
    Fields reply;
    return Ask(request, &reply);
}

StillInfo& CClipServerFile::LatestInfo()
{
    static StillInfo latest;
    return latest;
}

const uint8_t* CClipServerFile::GetImageData(int32_t format)
{
    if (format != 0)
        return nullptr;
    if (!m_fetched) {
        m_fetched = true;
        const std::string name = ServerName(m_name);
        Fields reply;
        int32_t w = 0;
        int32_t h = 0;
        if (name.empty()) {
            m_error = "Invalid still name";
        } else if (Ask({"GET", name}, &reply)) {
            const std::string* picture = nullptr;
            if (ReadStillPicture(reply, &w, &h, &picture)) {
                m_pixels = ServerStillToRgba(reinterpret_cast<const uint8_t*>(picture->data()), w, h);
                m_width = w;
                m_height = h;
            } else {
                m_error = "The clip server's still is damaged";
            }
        }
    }
    return m_pixels.empty() ? nullptr : m_pixels.data();
}

void CClipServerFile::GetSize(int32_t* width, int32_t* height) const
{
    *width = m_width;
    *height = m_height;
}

std::string CClipServerFile::Hostname() const
{
    return ConfiguredHost().trimmed().toStdString();
}

} // namespace orvia::clipserver
