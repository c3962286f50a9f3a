#include "devices/stillstore/StillStoreFtpFile.h"

#include "devices/stillstore/StillPicture.h"
#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace orvia::stillstore {

namespace {

constexpr const char* kAgentName = "Orvia Still Store";
constexpr const char* kSummaryWord = " file(s)";
constexpr const char* kPictureEnding = ".vpb";
constexpr const char* kThumbnailEnding = ".png";
constexpr const char* kRemoteSuffix = "/vpb";
constexpr size_t kLongestStillName = 128;
constexpr int kFtpPort = 21;

// A local temporary file's name, the file made and left for the caller.
std::string MakeTempFile(const char* ending)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/orvia-still-XXXXXX") + QString::fromLatin1(ending));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName().toStdString();
}

bool ReadWholeFile(const std::string& path, std::string* text)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    text->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

CStillStoreFtpFile::CStillStoreFtpFile(std::string server, std::string userName, std::string password)
    : m_host(std::move(server)), m_port(kFtpPort), m_userName(std::move(userName)), m_password(std::move(password))
{
    const size_t colon = m_host.rfind(':');
    if (colon != std::string::npos && m_host.find(':') == colon) {
        const int port = std::atoi(m_host.c_str() + colon + 1);
        if (port > 0 && port < 65536) {
            m_port = port;
            m_host.resize(colon);
        }
    }
}

CStillStoreFtpFile::~CStillStoreFtpFile()
{
    Close();
}

int32_t CStillStoreFtpFile::FailCall(const std::string& reason)
{
    m_error = reason;
    return 0;
}

int32_t CStillStoreFtpFile::Connect()
{
    if (m_connection)
        return 1;
    if (m_host.empty() || !IsListField(m_host) || m_host.find_first_of(" /") != std::string::npos)
        return FailCall("No valid host name is set");
    if (!m_session)
        m_session = std::make_unique<CInternetSession>(kAgentName);
    std::string error;
    m_connection = m_session->GetFtpConnection(m_host, m_userName, m_password, m_port, true, &error);
    if (!m_connection) {
        m_error = error.empty() ? std::string("Cannot connect to ") + m_host : error;
        return 0;
    }
    m_error.clear();
    return 1;
}

void CStillStoreFtpFile::Close()
{
    if (m_connection)
        m_connection->Close();
    m_connection.reset();
}

int32_t CStillStoreFtpFile::GetLastHWError(char* buffer, size_t size) const
{
    if (m_error.empty() || size == 0)
        return 0;
    const size_t kept = std::min(m_error.size(), size - 1);
    std::memcpy(buffer, m_error.data(), kept);
    buffer[kept] = '\0';
    return 1;
}

int32_t CStillStoreFtpFile::SetDefaults(const std::string& options)
{
    if (options.rfind("/cut/aspect=", 0) == 0)
        m_aspect = options.substr(std::strlen("/cut/aspect="));
    return 1;
}

int32_t CStillStoreFtpFile::SetVolume(int32_t volume)
{
    if (volume < 0 || volume >= kVolumeCount)
        return 0;
    m_volume = volume;
    return 1;
}

void CStillStoreFtpFile::SetFilter(const StillFilter& filter)
{
    m_filter = filter;
}

std::string CStillStoreFtpFile::VolumeFolder(int32_t volume) const
{
    return m_connection->EntryFolder() == "/" ? "/" + std::to_string(volume) : std::to_string(volume);
}

bool CStillStoreFtpFile::ReadVolumeList(int32_t volume, std::vector<StillHeader>* stills)
{
    stills->clear();
    if (!Connect())
        return false;
    std::vector<FtpEntry> entries;
    if (!m_connection->ListFolder(VolumeFolder(volume), &entries))
        return FailCall(m_connection->LastError());
    const bool hasList = std::any_of(entries.begin(), entries.end(),
                                     [](const FtpEntry& e) { return !e.isDirectory && e.name == kListName; });
    if (!hasList)
        return true;
    const std::string local = MakeTempFile(".lst");
    std::string text;
    const bool fetched = !local.empty() && m_connection->GetFile(VolumeFolder(volume) + "/" + kListName, local) &&
                         ReadWholeFile(local, &text);
    QFile::remove(QString::fromStdString(local));
    if (!fetched)
        return FailCall(m_connection->LastError().empty() ? "The still list cannot be read" : m_connection->LastError());
    std::string error;
    if (!ReadStillList(text, stills, &error))
        return FailCall(error);
    return true;
}

int32_t CStillStoreFtpFile::DirList(const StillFilter& filter)
{
    m_list.clear();
    if (!Connect())
        return 0;
    std::vector<FtpEntry> entries;
    if (!m_connection->ListFolder(m_connection->EntryFolder(), &entries))
        return FailCall(m_connection->LastError());
    std::vector<std::string> volumes;
    for (const FtpEntry& entry : entries) {
        if (entry.isDirectory && entry.name.size() == 1 && entry.name[0] >= '0' && entry.name[0] <= '9')
            volumes.push_back(entry.name);
    }
    std::sort(volumes.begin(), volumes.end());
    std::vector<StillHeader> stills;
    if (!ReadVolumeList(m_volume, &stills))
        return 0;
    const auto passing = std::count_if(stills.begin(), stills.end(),
                                       [&filter](const StillHeader& s) { return Matches(s, filter); });
    m_list = volumes;
    m_list.push_back(std::to_string(passing) + kSummaryWord);
    return 1;
}

int32_t CStillStoreFtpFile::GenerateFileList(int32_t first, int32_t count, int32_t detail)
{
    (void)detail;
    m_list.clear();
    std::vector<StillHeader> stills;
    if (!ReadVolumeList(m_volume, &stills))
        return 0;
    int32_t index = 0;
    for (const StillHeader& still : stills) {
        if (!Matches(still, m_filter))
            continue;
        if (index++ < first)
            continue;
        if (static_cast<int32_t>(m_list.size()) >= count)
            break;
        m_list.push_back(still.id + '\t' + still.title);
    }
    return 1;
}

int32_t CStillStoreFtpFile::FileListSize() const
{
    return static_cast<int32_t>(m_list.size());
}

int32_t CStillStoreFtpFile::FileListName(int32_t index, std::string& text) const
{
    if (index < 0 || index >= FileListSize())
        return 0;
    text = m_list[static_cast<size_t>(index)];
    return 1;
}

int32_t CStillStoreFtpFile::GetThumbnail(const std::string& id, std::string& path)
{
    path.clear();
    if (!IsStillId(id))
        return FailCall("Invalid still identifier");
    if (!Connect())
        return 0;
    const std::string local = MakeTempFile(kThumbnailEnding);
    if (local.empty() || !m_connection->GetFile(VolumeFolder(m_volume) + "/" + id + kThumbnailEnding, local)) {
        QFile::remove(QString::fromStdString(local));
        return FailCall(m_connection->LastError());
    }
    path = local;
    return 1;
}

int32_t CStillStoreFtpFile::GetHeader(const std::string& id, StillHeader* header)
{
    if (!IsStillId(id))
        return FailCall("Invalid still identifier");
    std::vector<StillHeader> stills;
    if (!ReadVolumeList(m_volume, &stills))
        return 0;
    const auto found = std::find_if(stills.begin(), stills.end(), [&id](const StillHeader& s) { return s.id == id; });
    if (found == stills.end())
        return FailCall("No still " + id + " on volume " + std::to_string(m_volume));
    *header = *found;
    return 1;
}

int32_t CStillStoreFtpFile::GetPicture(const std::string& id, const std::string& localPath)
{
    if (!IsStillId(id))
        return FailCall("Invalid still identifier");
    if (!Connect())
        return 0;
    if (!m_connection->GetFile(VolumeFolder(m_volume) + "/" + id + kPictureEnding, localPath))
        return FailCall(m_connection->LastError());
    return 1;
}

bool CStillStoreFtpFile::IsSafeName(const std::string& name)
{
    if (name.empty() || name.size() > kLongestStillName || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}

int32_t CStillStoreFtpFile::ExportFile(const std::string& remoteName, const std::string& localPath,
                                       StillHeader* header)
{
    const size_t suffix = remoteName.rfind(kRemoteSuffix);
    const std::string name = suffix == std::string::npos ? remoteName : remoteName.substr(0, suffix);
    header->id.clear();
    if (suffix == std::string::npos || suffix + std::strlen(kRemoteSuffix) != remoteName.size() || !IsSafeName(name))
        return FailCall("Invalid still name");
    if (!IsListField(header->description))
        return FailCall("Invalid still description");
    std::string pictureBytes;
    StillPicture picture;
    if (!ReadWholeFile(localPath, &pictureBytes) || !ReadStillPicture(pictureBytes, &picture, nullptr))
        return FailCall("The local still is not a still picture");
    // A volume that has no folder yet gets one: its list starts empty.
    if (!Connect())
        return 0;
    const std::string folder = VolumeFolder(m_volume);
    std::vector<FtpEntry> rootEntries;
    if (!m_connection->ListFolder(m_connection->EntryFolder(), &rootEntries))
        return FailCall(m_connection->LastError());
    const bool volumeThere = std::any_of(rootEntries.begin(), rootEntries.end(), [this](const FtpEntry& e) {
        return e.isDirectory && e.name == std::to_string(m_volume);
    });
    if (!volumeThere && !m_connection->CreateDirectory(folder))
        return FailCall(m_connection->LastError());
    std::vector<StillHeader> stills;
    if (!ReadVolumeList(m_volume, &stills))
        return 0;
    int32_t next = 1;
    for (const StillHeader& s : stills) {
        const size_t dot = s.id.find('.');
        next = std::max(next, std::atoi(s.id.c_str() + dot + 1) + 1);
    }
    StillHeader still;
    still.id = std::to_string(m_volume) + "." + std::to_string(next) + ".0";
    still.title = name;
    still.owner = IsListField(m_userName) ? m_userName : std::string();
    still.category = m_aspect;
    still.kind = 2;
    still.updated = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    still.width = picture.width;
    still.height = picture.height;
    still.description = header->description;
    still.volume = m_volume;
    if (!m_connection->PutFile(localPath, folder + "/" + still.id + kPictureEnding))
        return FailCall(m_connection->LastError());
    // The thumbnail the import's preview shows, beside the picture.
    const std::string thumbnail = MakeTempFile(kThumbnailEnding);
    const bool thumbnailStored = !thumbnail.empty() && WriteStillThumbnail(picture, thumbnail) &&
                                 m_connection->PutFile(thumbnail, folder + "/" + still.id + kThumbnailEnding);
    QFile::remove(QString::fromStdString(thumbnail));
    if (!thumbnailStored)
        return FailCall(m_connection->LastError().empty() ? "The still's thumbnail cannot be written"
                                                          : m_connection->LastError());
    stills.push_back(still);
    const std::string listFile = MakeTempFile(".lst");
    QFile out(QString::fromStdString(listFile));
    const std::string text = WriteStillList(stills);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    out.close();
    const bool stored = written && m_connection->PutFile(listFile, folder + "/" + kListName);
    QFile::remove(QString::fromStdString(listFile));
    if (!stored)
        return FailCall(m_connection->LastError().empty() ? "The still list cannot be written" : m_connection->LastError());
    *header = still;
    return 1;
}

std::string CStillStoreFtpFile::ServerName() const
{
    return m_port == kFtpPort ? m_host : m_host + ":" + std::to_string(m_port);
}

std::string CStillStoreFtpFile::ServerIP() const
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(m_host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return ServerName();
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text));
    ::freeaddrinfo(found);
    return m_port == kFtpPort ? std::string(text) : std::string(text) + ":" + std::to_string(m_port);
}

} // namespace orvia::stillstore
