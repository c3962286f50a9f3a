#pragma once

// CSimClipServer: a simulated clip server on loopback that speaks the clip
// server protocol (docs/formats/clip-server-protocol.md): stills by name
// with their information, the server's still size, three air, three
// preview and five virtual channels that take pictures, and a DDR that
// keeps every command it was given. Tests start it on port 0 (the system
// picks a free one) and give the program its Port().

#include "devices/clipserver/ClipServerFrames.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvia::sim {

struct SimStill
{
    int32_t width = 0;
    int32_t height = 0;
    std::string pixels;          // B, G, R, A bytes, rows top first
    std::vector<std::string> info; // 24 texts; empty: none sent
};

// A clip of the DDR as the browser sees it: its event number, its event
// information (13 texts: description, then per stream its name, four audio
// track names and its duration in frames) and its 133 x 100 thumbnail
// (B, G, R, A bytes; empty: none).
struct SimClip
{
    int32_t event = 0;
    std::vector<std::string> info;
    std::string thumbnail;
};

class CSimClipServer
{
public:
    CSimClipServer();
    ~CSimClipServer();
    CSimClipServer(const CSimClipServer&) = delete;
    CSimClipServer& operator=(const CSimClipServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: any free port); false when it cannot.
    bool Start(uint16_t port);
    void Stop();
    uint16_t Port() const { return m_port; }

    // The size SIZE answers (720 x 486 at first).
    void SetStillSize(int32_t width, int32_t height);
    void PutStill(const std::string& name, SimStill still);
    std::optional<SimStill> FindStill(const std::string& name) const;
    // Every request but HELLO, oldest first; a picture's bytes are kept as
    // their count ("<n bytes>").
    std::vector<clipserver::Fields> Requests() const;
    void ClearRequests();
    // A reply of "ERR" with this text to every request from now on (empty: none).
    void SetFailure(const std::string& text);
    // The DDR's cued event: its length in frames (300 at first) and the
    // frame it stands at. A load goes to frame 0; a jog moves by its speed,
    // winding to the end or the start, never outside the event.
    void SetEventDuration(int32_t frames);
    int32_t DdrFrame() const;

    // The browser's side (SimClipServerBrowse.cpp): clips by name; a
    // thumbnail reply of the still `name` given as it stands (width,
    // height, bytes: a damaged one for the tests); a pause before each
    // thumbnail reply.
    void PutClip(const std::string& name, SimClip clip);
    void SetThumbnailReply(const std::string& name, clipserver::Fields fields);
    void SetThumbnailDelayMs(int32_t ms) { m_thumbnailDelayMs = ms; }

private:
    void AcceptLoop();
    void Serve(int fd);
    clipserver::Fields Answer(const clipserver::Fields& request);
    clipserver::Fields AnswerStill(const clipserver::Fields& request);
    clipserver::Fields AnswerTransport(const clipserver::Fields& request);
    clipserver::Fields AnswerList(const clipserver::Fields& request);
    clipserver::Fields AnswerThumbnail(const clipserver::Fields& request);
    clipserver::Fields AnswerEventInfo(const clipserver::Fields& request);

    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int32_t> m_thumbnailDelayMs{0};
    std::thread m_acceptThread;
    std::mutex m_connectionsLock; // guards m_connections, m_connectionFds
    std::vector<std::thread> m_connections;
    std::vector<int> m_connectionFds;

    mutable std::mutex m_stateLock; // guards everything below
    int32_t m_width = 720;
    int32_t m_height = 486;
    std::map<std::string, SimStill> m_stills;
    std::vector<clipserver::Fields> m_requests;
    std::string m_failure;
    int32_t m_timeCode = 0;
    int32_t m_duration = 300;
    bool m_playlistMode = false;
    std::map<std::string, SimClip> m_clips;
    std::map<std::string, clipserver::Fields> m_thumbnailReplies;
};

} // namespace orvia::sim
