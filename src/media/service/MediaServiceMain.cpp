#include "media/service/MediaServiceMain.h"

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/service/MediaService.h"
#include "media/service/MediaServiceProtocol.h"
#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/log/Logger.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvia {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitUsage = 2;
constexpr int kExitNoClient = 3;
constexpr int kAcceptTimeoutMs = 10000;
// How often a waiting service looks whether its parent still lives.
constexpr int kParentCheckMs = 1000;

bool ParseParent(int argc, char** argv, pid_t& parent)
{
    if (argc != 2)
        return false;
    char* end = nullptr;
    const long value = std::strtol(argv[1], &end, 10);
    if (!end || *end != '\0' || value <= 1)
        return false;
    parent = static_cast<pid_t>(value);
    return true;
}

int Serve(LocalSocket& connection, pid_t parent)
{
    CFfInProc decoder;
    decoder.Initialize();
    CMediaService service(decoder, MediaServiceProtocol::ChannelName(getpid()));
    std::vector<uint8_t> request;
    std::vector<uint8_t> reply;
    for (;;) {
        const IpcStatus received = connection.Receive(request, kParentCheckMs);
        if (received == IpcStatus::TimedOut) {
            if (getppid() != parent)
                return kExitDone;
            continue;
        }
        if (received != IpcStatus::Ok)
            return kExitDone;
        const bool goOn = service.Answer(request.data(), request.size(), reply);
        if (connection.Send(reply) != IpcStatus::Ok || !goOn)
            return kExitDone;
    }
}

} // namespace

int RunMediaService(int argc, char** argv)
{
    pid_t parent = 0;
    if (!ParseParent(argc, argv, parent))
        return kExitUsage;
    // The service ends with the program that started it: its connection
    // closes then, and a waiting service looks every second.
    if (getppid() != parent)
        return kExitNoClient;
    CLogger::Instance().SetSourceName(MediaServiceProtocol::kServiceName);
    LocalServer server;
    if (!server.Listen(MediaServiceProtocol::ChannelName(getpid()), 1)) {
        CLogger::Instance().Log(7, "FFmpeg", "The media service cannot listen: %s", server.LastError().c_str());
        return kExitNoClient;
    }
    LocalSocket connection;
    for (;;) {
        const IpcStatus accepted = server.Accept(connection, kAcceptTimeoutMs);
        if (accepted == IpcStatus::Refused)
            continue;
        if (accepted != IpcStatus::Ok)
            return kExitNoClient;
        if (connection.PeerPid() == parent)
            break;
        CLogger::Instance().Log(7, "FFmpeg", "The media service refused process %d: it serves process %d",
                                static_cast<int>(connection.PeerPid()), static_cast<int>(parent));
        connection.Close();
    }
    // One client: nobody else may connect from now on.
    server.Close();
    return Serve(connection, parent);
}

} // namespace orvia
