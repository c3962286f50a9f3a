#include "app/XcbWindowProbe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace orvia {

namespace {

// X window ids are 29-bit; anything wider cannot name a window.
constexpr uint64_t kXcbProbeMaxWindow = 0x1FFFFFFFu;
// The longest title read (the watch logs at most 100 characters).
constexpr uint32_t kXcbProbeTitleWords = 64;

xcb_atom_t XcbProbeAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

CXcbWindowProbe::~CXcbWindowProbe()
{
    if (xcb_connection_t* connection = m_connection.load())
        xcb_disconnect(connection);
}

bool CXcbWindowProbe::Connect()
{
    std::lock_guard<std::mutex> lock(m_connectMutex);
    if (!m_tried) {
        m_tried = true;
        if (std::getenv("DISPLAY")) {
            xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(connection))
                xcb_disconnect(connection);
            else
                m_connection = connection;
        }
    }
    return m_connection.load() != nullptr;
}

bool CXcbWindowProbe::Exists(uint64_t window) const
{
    xcb_connection_t* connection = m_connection.load();
    if (!connection || window == 0 || window > kXcbProbeMaxWindow || xcb_connection_has_error(connection))
        return false;
    xcb_get_window_attributes_cookie_t cookie =
        xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window));
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, &error);
    const bool exists = reply != nullptr;
    std::free(reply);
    std::free(error);
    return exists;
}

std::string CXcbWindowProbe::Property(uint32_t window, const char* name, bool utf8) const
{
    xcb_connection_t* connection = m_connection.load();
    const xcb_atom_t property = XcbProbeAtom(connection, name);
    if (property == XCB_ATOM_NONE)
        return {};
    const xcb_atom_t type = utf8 ? XcbProbeAtom(connection, "UTF8_STRING") : static_cast<xcb_atom_t>(XCB_ATOM_STRING);
    xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, kXcbProbeTitleWords);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string text;
    if (reply && reply->format == 8) {
        const int length = xcb_get_property_value_length(reply);
        if (length > 0)
            text.assign(static_cast<const char*>(xcb_get_property_value(reply)), static_cast<size_t>(length));
    }
    std::free(reply);
    return text;
}

std::string CXcbWindowProbe::Title(uint64_t window) const
{
    if (!Exists(window))
        return {};
    const auto id = static_cast<uint32_t>(window);
    std::string title = Property(id, "_NET_WM_NAME", true);
    if (title.empty())
        title = Property(id, "WM_NAME", false);
    return title;
}

CAutomatedClientWatch::WindowProbe CXcbWindowProbe::ForWatch(std::shared_ptr<CXcbWindowProbe> probe)
{
    CAutomatedClientWatch::WindowProbe watchProbe;
    watchProbe.exists = [probe](uint64_t window) { return probe->Exists(window); };
    watchProbe.title = [probe](uint64_t window) { return probe->Title(window); };
    watchProbe.available = [probe] { return probe->Connect(); };
    return watchProbe;
}

} // namespace orvia
