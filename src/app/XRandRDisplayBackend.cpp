#include "app/XRandRDisplayBackend.h"

#include "output/displays/Display.h"
#include "platform/log/Logger.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

namespace orvia {

namespace {

// Server errors while a change runs: recorded, not fatal.
int g_xrandrErrors = 0;

int CountXRandRError(::Display*, XErrorEvent*)
{
    ++g_xrandrErrors;
    return 0;
}

uint32_t ModeRefresh(const XRRModeInfo& mode)
{
    const double totals = static_cast<double>(mode.hTotal) * static_cast<double>(mode.vTotal);
    if (totals <= 0.0)
        return 0;
    return static_cast<uint32_t>(std::lround(static_cast<double>(mode.dotClock) / totals));
}

const XRRModeInfo* FindModeInfo(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i)
        if (resources.modes[i].id == id)
            return &resources.modes[i];
    return nullptr;
}

} // namespace

struct XRandRDisplayBackend::Connection
{
    ::Display* display = nullptr;
    Window root = 0;
    uint32_t depth = 24;

    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }

    // The screen's resources now (freed by the holder).
    struct Resources
    {
        XRRScreenResources* value = nullptr;
        ~Resources()
        {
            if (value)
                XRRFreeScreenResources(value);
        }
    };
    struct OutputRecord
    {
        XRROutputInfo* value = nullptr;
        RROutput id = 0;
        ~OutputRecord()
        {
            if (value)
                XRRFreeOutputInfo(value);
        }
    };

    bool FindOutput(const XRRScreenResources& resources, const std::string& name, OutputRecord* output) const
    {
        for (int i = 0; i < resources.noutput; ++i) {
            XRROutputInfo* info = XRRGetOutputInfo(display, const_cast<XRRScreenResources*>(&resources),
                                                   resources.outputs[i]);
            if (info && name == std::string(info->name, static_cast<size_t>(info->nameLen))) {
                output->value = info;
                output->id = resources.outputs[i];
                return true;
            }
            if (info)
                XRRFreeOutputInfo(info);
        }
        return false;
    }

    std::string ProviderName() const
    {
        std::string name = "X";
        XRRProviderResources* providers = XRRGetProviderResources(display, root);
        if (!providers)
            return name;
        if (providers->nproviders > 0) {
            Resources resources{XRRGetScreenResourcesCurrent(display, root)};
            if (XRRProviderInfo* info =
                    resources.value ? XRRGetProviderInfo(display, resources.value, providers->providers[0]) : nullptr) {
                name = info->name ? info->name : name;
                XRRFreeProviderInfo(info);
            }
        }
        XRRFreeProviderResources(providers);
        // "NVIDIA-0": the maker is the first word.
        for (char& c : name)
            if (c == '-')
                c = ' ';
        return name;
    }
};

std::unique_ptr<XRandRDisplayBackend> XRandRDisplayBackend::Open()
{
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(connection->display, &eventBase, &errorBase) ||
        !XRRQueryVersion(connection->display, &major, &minor) || (major == 1 && minor < 2)) {
        CLogger::Instance().Log(3, "FB", "The X server has no RandR 1.2: display modes are not known");
        return nullptr;
    }
    connection->root = DefaultRootWindow(connection->display);
    connection->depth = static_cast<uint32_t>(DefaultDepth(connection->display, DefaultScreen(connection->display)));
    return std::unique_ptr<XRandRDisplayBackend>(new XRandRDisplayBackend(std::move(connection)));
}

XRandRDisplayBackend::XRandRDisplayBackend(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

XRandRDisplayBackend::~XRandRDisplayBackend() = default;

bool XRandRDisplayBackend::EnumDevice(uint32_t index, Output::DisplayDevice* device)
{
    std::lock_guard lock(m_lock);
    Connection::Resources resources{XRRGetScreenResourcesCurrent(m_connection->display, m_connection->root)};
    if (!device || !resources.value || index >= static_cast<uint32_t>(resources.value->noutput))
        return false;
    const RROutput id = resources.value->outputs[index];
    Connection::OutputRecord output{XRRGetOutputInfo(m_connection->display, resources.value, id), id};
    if (!output.value)
        return false;
    *device = Output::DisplayDevice();
    device->deviceName.assign(output.value->name, static_cast<size_t>(output.value->nameLen));
    device->deviceString = m_connection->ProviderName();
    device->deviceId = device->deviceName;
    if (output.value->crtc != 0)
        device->stateFlags |= Output::Display::kStateAttached;
    if (XRRGetOutputPrimary(m_connection->display, m_connection->root) == id)
        device->stateFlags |= Output::Display::kStatePrimary;
    if (output.value->connection == RR_Disconnected)
        device->stateFlags |= Output::Display::kStateDisconnected;
    return true;
}

bool XRandRDisplayBackend::EnumSettings(const std::string& deviceName, int32_t index, SDisplayMode* mode)
{
    std::lock_guard lock(m_lock);
    Connection::Resources resources{XRRGetScreenResourcesCurrent(m_connection->display, m_connection->root)};
    Connection::OutputRecord output;
    if (!mode || !resources.value || !m_connection->FindOutput(*resources.value, deviceName, &output))
        return false;
    RRMode id = 0;
    if (index == kCurrentSettings) {
        if (output.value->crtc == 0)
            return false;
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(m_connection->display, resources.value, output.value->crtc);
        if (!crtc)
            return false;
        id = crtc->mode;
        XRRFreeCrtcInfo(crtc);
    } else {
        if (index < 0 || index >= output.value->nmode)
            return false;
        id = output.value->modes[index];
    }
    const XRRModeInfo* info = FindModeInfo(*resources.value, id);
    if (!info)
        return false;
    *mode = SDisplayMode{m_connection->depth, info->width, info->height, ModeRefresh(*info),
                         SDisplayMode::kScalingDefault};
    return true;
}

int32_t XRandRDisplayBackend::ChangeSettings(const std::string& deviceName, const SDisplayMode& mode, uint32_t flags)
{
    std::lock_guard lock(m_lock);
    Connection::Resources resources{XRRGetScreenResourcesCurrent(m_connection->display, m_connection->root)};
    Connection::OutputRecord output;
    if (!resources.value || !m_connection->FindOutput(*resources.value, deviceName, &output))
        return kChangeFailed;
    RRMode wanted = 0;
    for (int i = 0; i < output.value->nmode && wanted == 0; ++i) {
        const XRRModeInfo* info = FindModeInfo(*resources.value, output.value->modes[i]);
        if (info && info->width == mode.width && info->height == mode.height && ModeRefresh(*info) == mode.frequency &&
            mode.bitsPerPixel == m_connection->depth)
            wanted = info->id;
    }
    if (wanted == 0)
        return kChangeBadMode;
    if (flags & kChangeTest)
        return output.value->crtc != 0 ? kChangeSuccessful : kChangeFailed;
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(m_connection->display, resources.value, output.value->crtc);
    if (!crtc)
        return kChangeFailed;
    g_xrandrErrors = 0;
    XErrorHandler previous = XSetErrorHandler(&CountXRandRError);
    RROutput id = output.id;
    const Status status = XRRSetCrtcConfig(m_connection->display, resources.value, output.value->crtc, CurrentTime,
                                           crtc->x, crtc->y, wanted, crtc->rotation, &id, 1);
    XSync(m_connection->display, False);
    XSetErrorHandler(previous);
    XRRFreeCrtcInfo(crtc);
    return status == RRSetConfigSuccess && g_xrandrErrors == 0 ? kChangeSuccessful : kChangeFailed;
}

std::vector<Output::MonitorInfo> XRandRDisplayBackend::EnumMonitors()
{
    std::lock_guard lock(m_lock);
    std::vector<Output::MonitorInfo> monitors;
    Connection::Resources resources{XRRGetScreenResourcesCurrent(m_connection->display, m_connection->root)};
    if (!resources.value)
        return monitors;
    const RROutput primary = XRRGetOutputPrimary(m_connection->display, m_connection->root);
    for (int i = 0; i < resources.value->noutput; ++i) {
        Connection::OutputRecord output{XRRGetOutputInfo(m_connection->display, resources.value, resources.value->outputs[i]),
                                  resources.value->outputs[i]};
        if (!output.value || output.value->crtc == 0)
            continue;
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(m_connection->display, resources.value, output.value->crtc);
        if (!crtc)
            continue;
        Output::MonitorInfo info;
        info.monitorRect = QRect(crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height));
        info.workRect = info.monitorRect;
        info.flags = output.id == primary ? Output::MonitorInfo::kPrimaryMonitor : 0;
        info.deviceName.assign(output.value->name, static_cast<size_t>(output.value->nameLen));
        info.deviceId = info.deviceName;
        XRRFreeCrtcInfo(crtc);
        monitors.push_back(std::move(info));
    }
    return monitors;
}

} // namespace orvia
