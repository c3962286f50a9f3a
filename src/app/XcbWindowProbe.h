#pragma once

// CXcbWindowProbe: whether an X11 window of another program still exists,
// and its title, asked over a connection of its own to the display the
// program was started on ($DISPLAY). The automation client watch uses it to
// learn that a client that named its window has gone. It connects when a
// client first names a window (so that a start never waits for a display);
// without a display it cannot connect, and the watch then records the
// window without watching it.
//
// The connection is used from the watch thread and the caller's thread at
// once; xcb serialises its own requests.

#include "app/AutomatedClientWatch.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace orvia {

class CXcbWindowProbe
{
public:
    CXcbWindowProbe() = default;
    ~CXcbWindowProbe();
    CXcbWindowProbe(const CXcbWindowProbe&) = delete;
    CXcbWindowProbe& operator=(const CXcbWindowProbe&) = delete;

    // Connects to $DISPLAY the first time; whether there is a connection.
    bool Connect();
    // False for a window the server does not know (destroyed, or never
    // made), and once the connection to the display is lost.
    bool Exists(uint64_t window) const;
    // "_NET_WM_NAME" (UTF-8), else "WM_NAME"; empty when it has neither.
    std::string Title(uint64_t window) const;

    // The watch's probe over a shared probe (kept alive by the watch).
    static CAutomatedClientWatch::WindowProbe ForWatch(std::shared_ptr<CXcbWindowProbe> probe);

private:
    std::string Property(uint32_t window, const char* name, bool utf8) const;

    std::mutex m_connectMutex; // guards the one connection attempt
    bool m_tried = false;
    std::atomic<xcb_connection_t*> m_connection{nullptr};
};

} // namespace orvia
