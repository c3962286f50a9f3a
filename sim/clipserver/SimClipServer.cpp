#include "SimClipServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace orvia::sim {

namespace {

constexpr int kPollMs = 50;
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kPutPixelsField = 4;
constexpr size_t kInfoTexts = 24;
constexpr int32_t kLargestSide = 8192;

const std::set<std::string>& ChannelCodes()
{
    static const std::set<std::string> codes{"CA1", "CA2", "CA3", "CP1", "CP2", "CP3", "V1", "V2", "V3", "V4", "V5"};
    return codes;
}

clipserver::Fields Ok(std::initializer_list<std::string> rest = {})
{
    clipserver::Fields reply{clipserver::kReplyOk};
    reply.insert(reply.end(), rest.begin(), rest.end());
    return reply;
}

clipserver::Fields Error(const std::string& text)
{
    return {clipserver::kReplyError, text};
}

bool SendAllBytes(int fd, const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t now = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        sent += static_cast<size_t>(now);
    }
    return true;
}

} // namespace

CSimClipServer::CSimClipServer() = default;

CSimClipServer::~CSimClipServer()
{
    Stop();
}

bool CSimClipServer::Start(uint16_t port)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 8) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void CSimClipServer::Stop()
{
    if (m_listenFd < 0)
        return;
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(m_connectionsLock);
        for (int fd : m_connectionFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& connection : m_connections)
        connection.join();
    m_connections.clear();
    ::close(m_listenFd);
    m_listenFd = -1;
}

void CSimClipServer::AcceptLoop()
{
    while (!m_stopping) {
        pollfd one{m_listenFd, POLLIN, 0};
        if (::poll(&one, 1, kPollMs) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_connectionsLock);
        m_connectionFds.push_back(fd);
        m_connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void CSimClipServer::Serve(int fd)
{
    std::vector<uint8_t> buffer;
    while (!m_stopping) {
        clipserver::Fields request;
        size_t used = 0;
        const clipserver::FrameStatus status = clipserver::DecodeMessage(buffer, &request, &used);
        if (status == clipserver::FrameStatus::Bad)
            break;
        if (status == clipserver::FrameStatus::Complete) {
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
            if (!SendAllBytes(fd, clipserver::EncodeMessage(Answer(request))))
                break;
            continue;
        }
        const size_t old = buffer.size();
        buffer.resize(old + kChunk);
        const ssize_t now = ::recv(fd, buffer.data() + old, kChunk, 0);
        if (now < 0 && errno == EINTR) {
            buffer.resize(old);
            continue;
        }
        if (now <= 0)
            break;
        buffer.resize(old + static_cast<size_t>(now));
    }
    ::shutdown(fd, SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_connectionsLock);
    std::erase(m_connectionFds, fd);
    ::close(fd);
}

clipserver::Fields CSimClipServer::Answer(const clipserver::Fields& request)
{
    const std::string& word = request[0];
    if (word == "THUMB" && m_thumbnailDelayMs.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_thumbnailDelayMs.load()));
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (word == "HELLO")
        return Ok({"Sim 1.0", "Simulated Clip Server", "2"});
    clipserver::Fields kept = request;
    if (word == "PUT" && kept.size() > kPutPixelsField)
        kept[kPutPixelsField] = "<" + std::to_string(request[kPutPixelsField].size()) + " bytes>";
    m_requests.push_back(kept);
    if (!m_failure.empty())
        return Error(m_failure);
    if (word == "SIZE" || word == "INFO" || word == "PUT" || word == "GET")
        return AnswerStill(request);
    if (word == "PLAYLIST" || word == "EVENTS") {
        m_playlistMode = word == "PLAYLIST";
        return Ok();
    }
    if (word == "MODE")
        return Ok({m_playlistMode ? "4" : "1"});
    if (word == "CHANNELS")
        return Ok({"2"});
    if (word == "TIMECODE")
        return Ok({std::to_string(m_timeCode)});
    if (word == "DURATION")
        return Ok({std::to_string(m_duration)});
    if (word == "CHANNEL" && request.size() == 2 && (request[1] == "A" || request[1] == "B"))
        return Ok();
    if (word == "LOAD" || word == "JOG" || word == "FFWD" || word == "REWIND")
        return AnswerTransport(request);
    if (word == "PLAY" || word == "GOTO" || word == "STOP" || word == "WAITTC")
        return Ok();
    if (word == "LIST")
        return AnswerList(request);
    if (word == "THUMB")
        return AnswerThumbnail(request);
    if (word == "EVENTINFO")
        return AnswerEventInfo(request);
    return Error("Unknown command " + word);
}

clipserver::Fields CSimClipServer::AnswerTransport(const clipserver::Fields& request)
{
    const std::string& word = request[0];
    if (word == "LOAD")
        m_timeCode = 0;
    else if (word == "FFWD")
        m_timeCode = m_duration;
    else if (word == "REWIND")
        m_timeCode = 0;
    else {
        if (request.size() != 2)
            return Error("JOG needs its speed");
        int32_t speed = 0;
        try {
            speed = std::stoi(request[1]);
        } catch (...) {
            return Error("A jog's speed is not a number");
        }
        m_timeCode = std::clamp(m_timeCode + speed, 0, m_duration);
    }
    return Ok();
}

void CSimClipServer::SetEventDuration(int32_t frames)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_duration = frames;
    m_timeCode = std::min(m_timeCode, m_duration);
}

int32_t CSimClipServer::DdrFrame() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_timeCode;
}

clipserver::Fields CSimClipServer::AnswerStill(const clipserver::Fields& request)
{
    const std::string& word = request[0];
    if (word == "SIZE")
        return Ok({std::to_string(m_width), std::to_string(m_height)});
    if (request.size() < 2)
        return Error("A still name is missing");
    const std::string& name = request[1];
    const auto found = m_stills.find(name);
    if (word == "INFO") {
        if (found == m_stills.end() || found->second.info.size() != kInfoTexts)
            return Error("No still " + name);
        clipserver::Fields reply{clipserver::kReplyOk};
        reply.insert(reply.end(), found->second.info.begin(), found->second.info.end());
        return reply;
    }
    if (word == "GET") {
        if (found == m_stills.end())
            return Error("No still " + name);
        return Ok({std::to_string(found->second.width), std::to_string(found->second.height), found->second.pixels});
    }
    // PUT name width height pixels [24 information texts]
    SimStill still;
    if (request.size() != 5 && request.size() != 5 + kInfoTexts)
        return Error("A picture needs its name, size and pixels");
    try {
        still.width = std::stoi(request[2]);
        still.height = std::stoi(request[3]);
    } catch (...) {
        return Error("A picture's size is not a number");
    }
    if (still.width < 1 || still.height < 1 || still.width > kLargestSide || still.height > kLargestSide ||
        request[4].size() != static_cast<size_t>(still.width) * static_cast<size_t>(still.height) * 4)
        return Error("A picture's pixels do not match its size");
    still.pixels = request[4];
    if (request.size() == 5 + kInfoTexts)
        still.info.assign(request.begin() + 5, request.end());
    else {
        still.info.assign(kInfoTexts, std::string());
        still.info[1] = name;
    }
    if (ChannelCodes().count(name) == 0 && !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Error("No still or channel " + name);
    m_stills[name] = std::move(still);
    return Ok();
}

void CSimClipServer::SetStillSize(int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_width = width;
    m_height = height;
}

void CSimClipServer::PutStill(const std::string& name, SimStill still)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_stills[name] = std::move(still);
}

std::optional<SimStill> CSimClipServer::FindStill(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    const auto found = m_stills.find(name);
    if (found == m_stills.end())
        return std::nullopt;
    return found->second;
}

std::vector<clipserver::Fields> CSimClipServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_requests;
}

void CSimClipServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_requests.clear();
}

void CSimClipServer::SetFailure(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_failure = text;
}

} // namespace orvia::sim
