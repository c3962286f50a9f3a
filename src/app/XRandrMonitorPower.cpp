#include "app/XRandrMonitorPower.h"

#include "platform/log/Logger.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

namespace {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFree
{
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputInfoFree
{
    void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct CrtcInfoFree
{
    void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;
using ResourcesPtr = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputInfoPtr = std::unique_ptr<XRROutputInfo, OutputInfoFree>;
using CrtcInfoPtr = std::unique_ptr<XRRCrtcInfo, CrtcInfoFree>;

// The display, its root window and its outputs and controllers; false
// without an X display or RandR.
struct RandrSession
{
    DisplayPtr display;
    Window root = 0;
    ResourcesPtr resources;

    bool Open()
    {
        display.reset(XOpenDisplay(nullptr));
        if (!display)
            return false;
        int eventBase = 0;
        int errorBase = 0;
        if (!XRRQueryExtension(display.get(), &eventBase, &errorBase))
            return false;
        root = DefaultRootWindow(display.get());
        resources.reset(XRRGetScreenResources(display.get(), root));
        return resources != nullptr;
    }
};

const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id)
            return &resources.modes[i];
    }
    return nullptr;
}

} // namespace

bool CXRandrMonitorPower::ExtendDesktop()
{
    RandrSession session;
    if (!session.Open())
        return false;
    Display* display = session.display.get();
    const XRRScreenResources& resources = *session.resources;
    // The right edge of the desktop as it stands: new displays go beside it.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < resources.ncrtc; ++i) {
        CrtcInfoPtr crtc(XRRGetCrtcInfo(display, session.resources.get(), resources.crtcs[i]));
        if (crtc && crtc->mode != 0) {
            right = std::max(right, crtc->x + static_cast<int>(crtc->width));
            bottom = std::max(bottom, crtc->y + static_cast<int>(crtc->height));
        }
    }
    bool switched = false;
    for (int i = 0; i < resources.noutput; ++i) {
        OutputInfoPtr output(XRRGetOutputInfo(display, session.resources.get(), resources.outputs[i]));
        if (!output || output->connection != RR_Connected || output->crtc != 0 || output->nmode == 0)
            continue;
        // A free controller this output can use, with the output's preferred mode.
        for (int c = 0; c < output->ncrtc; ++c) {
            CrtcInfoPtr crtc(XRRGetCrtcInfo(display, session.resources.get(), output->crtcs[c]));
            if (!crtc || crtc->noutput != 0)
                continue;
            const RRMode modeId = output->modes[0];
            const XRRModeInfo* mode = FindMode(resources, modeId);
            if (!mode)
                break;
            const int width = right + static_cast<int>(mode->width);
            const int height = std::max(bottom, static_cast<int>(mode->height));
            const int screen = DefaultScreen(display);
            const double dpi = 25.4 * DisplayHeight(display, screen) / std::max(1, DisplayHeightMM(display, screen));
            XRRSetScreenSize(display, session.root, width, height, static_cast<int>(25.4 * width / dpi),
                             static_cast<int>(25.4 * height / dpi));
            RROutput id = resources.outputs[i];
            if (XRRSetCrtcConfig(display, session.resources.get(), output->crtcs[c], CurrentTime, right, 0, modeId,
                                 RR_Rotate_0, &id, 1)
                == RRSetConfigSuccess) {
                CLogger::Instance().Log(1, "Touch", "Display %s switched on beside the desktop\n", output->name);
                right = width;
                bottom = height;
                switched = true;
            }
            break;
        }
    }
    XSync(display, False);
    return switched;
}

bool CXRandrMonitorPower::DisableSecondary()
{
    RandrSession session;
    if (!session.Open())
        return false;
    Display* display = session.display.get();
    const XRRScreenResources& resources = *session.resources;
    for (int i = 0; i < resources.ncrtc; ++i) {
        CrtcInfoPtr crtc(XRRGetCrtcInfo(display, session.resources.get(), resources.crtcs[i]));
        if (!crtc || crtc->mode == 0 || (crtc->x == 0 && crtc->y == 0))
            continue;
        const bool off = XRRSetCrtcConfig(display, session.resources.get(), resources.crtcs[i], CurrentTime, 0, 0, 0,
                                          RR_Rotate_0, nullptr, 0)
            == RRSetConfigSuccess;
        XSync(display, False);
        CLogger::Instance().Log(1, "Touch", "Display at %d, %d %s\n", crtc->x, crtc->y,
                                off ? "switched off" : "could not be switched off");
        return off;
    }
    return false;
}
