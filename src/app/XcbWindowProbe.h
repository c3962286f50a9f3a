#pragma once

// CXcbWindowProbe: whether an X11 window of another program still exists,
// and its title, asked over a connection of its own to the display the
// program was started on ($DISPLAY). The automation client watch uses it to
// learn that a client that named its window has gone. Without a display
// (a headless start on a machine without X) it does not connect, and the
// watch then records a window without watching it.
//
// The connection is used from the watch thread and the caller's thread at
// once; xcb serialises its own requests.

#include "app/AutomatedClientWatch.h"

#include <cstdint>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace orvia {

class CXcbWindowProbe
{
public:
    // Connects to $DISPLAY; Connected() says whether that worked.
    CXcbWindowProbe();
    ~CXcbWindowProbe();
    CXcbWindowProbe(const CXcbWindowProbe&) = delete;
    CXcbWindowProbe& operator=(const CXcbWindowProbe&) = delete;

    bool Connected() const { return m_connection != nullptr; }
    // False for a window the server does not know (destroyed, or never
    // made), and once the connection to the display is lost.
    bool Exists(uint64_t window) const;
    // "_NET_WM_NAME" (UTF-8), else "WM_NAME"; empty when it has neither.
    std::string Title(uint64_t window) const;

    // The watch's probe over a shared probe (kept alive by the watch).
    static CAutomatedClientWatch::WindowProbe ForWatch(std::shared_ptr<CXcbWindowProbe> probe);

private:
    std::string Property(uint32_t window, const char* name, bool utf8) const;

    xcb_connection_t* m_connection = nullptr;
};

} // namespace orvia
