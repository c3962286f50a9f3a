#include "MultiTouchDevices.h"

#include <libevdev/libevdev.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define MT_EXPORT extern "C" __attribute__((visibility("default")))

namespace multitouch_sim {

namespace {

using HandlerFn = void (*)(int32_t device);
using DataFn = void (*)(int32_t device, int32_t event, const void* data, int32_t mask, int32_t reserved);

constexpr int32_t kEventTouchData = 2;
constexpr int32_t kStateDown = 1;
constexpr int32_t kStateMove = 2;
constexpr int32_t kStateUp = 3;
constexpr int kPollMilliseconds = 50;
constexpr auto kRescanPeriod = std::chrono::seconds(2);
constexpr const char* kInputFolder = "/dev/input";

struct Contact
{
    int32_t trackingId = -1;
    float x = 0.0f;
    float y = 0.0f;
    bool down = false;
    bool changed = false;
    bool lifted = false;
    bool pressed = false;
};

struct Device
{
    int32_t id = 0;
    bool simulated = false;
    std::string path;
    int fd = -1;
    libevdev* evdev = nullptr;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    int32_t info[6] = {};
    DataFn callback = nullptr;
    int32_t slot = 0;
    Contact contacts[kMaxContacts];
};

// A simulated device's request, run on the reader thread.
struct Job
{
    std::function<void()> run;
    bool done = false;
};

class Library
{
public:
    static Library& Instance()
    {
        static Library library;
        return library;
    }

    ~Library()
    {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_reader.joinable())
            m_reader.join();
        for (auto& [id, device] : m_devices)
            CloseInput(*device);
    }

    void SetConnectHandler(HandlerFn handler) { m_connect.store(handler); }
    void SetDisconnectHandler(HandlerFn handler) { m_disconnect.store(handler); }

    int32_t Count()
    {
        EnsureReader();
        std::lock_guard lock(m_lock);
        return static_cast<int32_t>(m_devices.size());
    }

    int32_t IdAt(int32_t index)
    {
        EnsureReader();
        std::lock_guard lock(m_lock);
        if (index < 0 || index >= static_cast<int32_t>(m_devices.size()))
            return 0;
        auto it = m_devices.begin();
        std::advance(it, index);
        return it->first;
    }

    int32_t Open(int32_t id, DataFn callback)
    {
        std::lock_guard lock(m_lock);
        Device* device = Find(id);
        if (!device || !callback)
            return 0;
        device->callback = callback;
        return 1;
    }

    int32_t Close(int32_t id)
    {
        std::lock_guard lock(m_lock);
        Device* device = Find(id);
        if (!device)
            return 0;
        device->callback = nullptr;
        return 1;
    }

    int32_t Info(int32_t id, int32_t* info)
    {
        std::lock_guard lock(m_lock);
        Device* device = Find(id);
        if (!device || !info)
            return 0;
        std::copy(std::begin(device->info), std::end(device->info), info);
        return 1;
    }

    int32_t Dimensions(int32_t id, float* x0, float* y0, float* x1, float* y1)
    {
        std::lock_guard lock(m_lock);
        Device* device = Find(id);
        if (!device || !x0 || !y0 || !x1 || !y1)
            return 0;
        *x0 = device->x0;
        *y0 = device->y0;
        *x1 = device->x1;
        *y1 = device->y1;
        return 1;
    }

    int32_t Simulate(int32_t id, int32_t state, int32_t contact, float x, float y)
    {
        EnsureReader();
        int32_t result = 0;
        RunOnReader([&] { result = SimulateOnReader(id, state, contact, x, y); });
        return result;
    }

private:
    Library() = default;

    Device* Find(int32_t id)
    {
        auto found = m_devices.find(id);
        return found == m_devices.end() ? nullptr : found->second.get();
    }

    void EnsureReader()
    {
        std::lock_guard lock(m_lock);
        if (m_reader.joinable() || m_stopping)
            return;
        m_reader = std::thread([this] { Read(); });
    }

    // Runs `run` on the reader thread and waits for it.
    void RunOnReader(std::function<void()> run)
    {
        if (std::this_thread::get_id() == m_readerId.load()) {
            run();
            return;
        }
        auto job = std::make_shared<Job>();
        job->run = std::move(run);
        std::unique_lock lock(m_lock);
        m_jobs.push_back(job);
        m_wake.notify_all();
        m_done.wait(lock, [&] { return job->done || m_stopping; });
    }

    int32_t SimulateOnReader(int32_t id, int32_t state, int32_t contact, float x, float y)
    {
        if (id == 0) {
            int32_t made = 0;
            {
                std::lock_guard lock(m_lock);
                auto device = std::make_unique<Device>();
                made = device->id = m_nextSimulated++;
                device->simulated = true;
                device->x1 = x;
                device->y1 = y;
                device->info[2] = kMaxContacts;
                device->info[3] = static_cast<int32_t>(x);
                device->info[4] = static_cast<int32_t>(y);
                device->info[5] = 1;
                m_devices.emplace(made, std::move(device));
            }
            if (HandlerFn connect = m_connect.load())
                connect(made);
            return made;
        }
        if (state == 0) {
            {
                std::lock_guard lock(m_lock);
                Device* device = Find(id);
                if (!device || !device->simulated)
                    return 0;
                m_devices.erase(id);
            }
            if (HandlerFn disconnect = m_disconnect.load())
                disconnect(id);
            return 1;
        }
        if (contact < 0 || contact >= kMaxContacts || state < kStateDown || state > kStateUp)
            return 0;
        TouchFrame frame;
        DataFn callback = nullptr;
        {
            std::lock_guard lock(m_lock);
            Device* device = Find(id);
            if (!device || !device->simulated)
                return 0;
            callback = device->callback;
            TouchRecord& record = frame.records[contact];
            record.device = id;
            record.contact = contact;
            record.trackingId = contact;
            record.x = x;
            record.y = y;
            record.state = state;
            frame.mask = 1u << contact;
        }
        if (callback)
            callback(id, kEventTouchData, &frame, static_cast<int32_t>(frame.mask), 0);
        return 1;
    }

    // The reader thread: simulated requests, input devices' events, and a
    // look for input devices every two seconds.
    void Read()
    {
        m_readerId.store(std::this_thread::get_id());
        auto nextScan = std::chrono::steady_clock::now();
        for (;;) {
            RunJobs();
            if (Stopping())
                return;
            if (std::chrono::steady_clock::now() >= nextScan) {
                Rescan();
                nextScan = std::chrono::steady_clock::now() + kRescanPeriod;
            }
            std::vector<pollfd> fds;
            std::vector<int32_t> ids;
            {
                std::lock_guard lock(m_lock);
                for (auto& [id, device] : m_devices) {
                    if (device->fd >= 0) {
                        fds.push_back({device->fd, POLLIN, 0});
                        ids.push_back(id);
                    }
                }
            }
            if (fds.empty()) {
                // Nothing to read: the thread sleeps until the next look for
                // devices, a request or the stop (each wakes it).
                std::unique_lock lock(m_lock);
                m_wake.wait_until(lock, nextScan, [&] { return m_stopping || !m_jobs.empty(); });
                continue;
            }
            if (::poll(fds.data(), fds.size(), kPollMilliseconds) <= 0)
                continue;
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents & (POLLIN | POLLERR | POLLHUP))
                    ReadInput(ids[i]);
            }
        }
    }

    bool Stopping()
    {
        std::lock_guard lock(m_lock);
        return m_stopping;
    }

    void RunJobs()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::lock_guard lock(m_lock);
                if (m_jobs.empty())
                    return;
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            job->run();
            {
                std::lock_guard lock(m_lock);
                job->done = true;
            }
            m_done.notify_all();
        }
    }

    static void CloseInput(Device& device)
    {
        if (device.evdev)
            libevdev_free(device.evdev);
        if (device.fd >= 0)
            ::close(device.fd);
        device.evdev = nullptr;
        device.fd = -1;
    }

    // Opens `path` when it is a touch screen with multi-touch axes.
    static std::unique_ptr<Device> OpenInput(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        libevdev* evdev = nullptr;
        if (libevdev_new_from_fd(fd, &evdev) < 0) {
            ::close(fd);
            return nullptr;
        }
        const input_absinfo* ax = libevdev_get_abs_info(evdev, ABS_MT_POSITION_X);
        const input_absinfo* ay = libevdev_get_abs_info(evdev, ABS_MT_POSITION_Y);
        if (!ax || !ay || !libevdev_has_property(evdev, INPUT_PROP_DIRECT) || ax->maximum <= ax->minimum
            || ay->maximum <= ay->minimum) {
            libevdev_free(evdev);
            ::close(fd);
            return nullptr;
        }
        auto device = std::make_unique<Device>();
        device->path = path;
        device->fd = fd;
        device->evdev = evdev;
        device->x0 = static_cast<float>(ax->minimum);
        device->x1 = static_cast<float>(ax->maximum);
        device->y0 = static_cast<float>(ay->minimum);
        device->y1 = static_cast<float>(ay->maximum);
        device->info[0] = libevdev_get_id_vendor(evdev);
        device->info[1] = libevdev_get_id_product(evdev);
        device->info[2] = std::min(libevdev_get_num_slots(evdev), kMaxContacts);
        device->info[3] = ax->maximum - ax->minimum;
        device->info[4] = ay->maximum - ay->minimum;
        return device;
    }

    void Rescan()
    {
        std::vector<std::string> present;
        if (DIR* folder = ::opendir(kInputFolder)) {
            while (dirent* entry = ::readdir(folder)) {
                if (std::strncmp(entry->d_name, "event", 5) == 0)
                    present.push_back(std::string(kInputFolder) + "/" + entry->d_name);
            }
            ::closedir(folder);
        }
        std::vector<int32_t> gone;
        std::vector<std::string> known;
        {
            std::lock_guard lock(m_lock);
            for (auto& [id, device] : m_devices) {
                if (device->simulated)
                    continue;
                if (std::find(present.begin(), present.end(), device->path) == present.end())
                    gone.push_back(id);
                else
                    known.push_back(device->path);
            }
        }
        for (int32_t id : gone)
            Remove(id);
        std::sort(present.begin(), present.end());
        for (const std::string& path : present) {
            if (std::find(known.begin(), known.end(), path) != known.end())
                continue;
            std::unique_ptr<Device> device = OpenInput(path);
            if (!device)
                continue;
            int32_t id = 0;
            {
                std::lock_guard lock(m_lock);
                id = device->id = m_nextInput++;
                m_devices.emplace(id, std::move(device));
            }
            if (HandlerFn connect = m_connect.load())
                connect(id);
        }
    }

    void Remove(int32_t id)
    {
        {
            std::lock_guard lock(m_lock);
            Device* device = Find(id);
            if (!device)
                return;
            CloseInput(*device);
            m_devices.erase(id);
        }
        if (HandlerFn disconnect = m_disconnect.load())
            disconnect(id);
    }

    // Reads an input device's events; a report sends the contacts that changed.
    void ReadInput(int32_t id)
    {
        for (;;) {
            TouchFrame frame;
            DataFn callback = nullptr;
            bool report = false;
            bool lost = false;
            {
                std::lock_guard lock(m_lock);
                Device* device = Find(id);
                if (!device || !device->evdev)
                    return;
                input_event event{};
                int status = libevdev_next_event(device->evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
                if (status == LIBEVDEV_READ_STATUS_SYNC) {
                    while (status == LIBEVDEV_READ_STATUS_SYNC)
                        status = libevdev_next_event(device->evdev, LIBEVDEV_READ_FLAG_SYNC, &event);
                    continue;
                }
                if (status == -EAGAIN)
                    return;
                if (status < 0) {
                    lost = true;
                } else {
                    report = TakeEvent(*device, event, &frame);
                    callback = device->callback;
                }
            }
            if (lost) {
                Remove(id);
                return;
            }
            if (report && callback && frame.mask != 0)
                callback(id, kEventTouchData, &frame, static_cast<int32_t>(frame.mask), 0);
        }
    }

    static bool TakeEvent(Device& device, const input_event& event, TouchFrame* frame)
    {
        if (event.type == EV_ABS) {
            if (event.code == ABS_MT_SLOT) {
                device.slot = event.value;
                return false;
            }
            if (device.slot < 0 || device.slot >= kMaxContacts)
                return false;
            Contact& contact = device.contacts[device.slot];
            if (event.code == ABS_MT_TRACKING_ID) {
                if (event.value < 0) {
                    contact.lifted = contact.down;
                    contact.down = false;
                } else {
                    contact.trackingId = event.value;
                    contact.down = true;
                    contact.pressed = true;
                    contact.lifted = false;
                }
                contact.changed = true;
            } else if (event.code == ABS_MT_POSITION_X) {
                contact.x = static_cast<float>(event.value);
                contact.changed = true;
            } else if (event.code == ABS_MT_POSITION_Y) {
                contact.y = static_cast<float>(event.value);
                contact.changed = true;
            }
            return false;
        }
        if (event.type != EV_SYN || event.code != SYN_REPORT)
            return false;
        for (int32_t i = 0; i < kMaxContacts; ++i) {
            Contact& contact = device.contacts[i];
            if (!contact.changed)
                continue;
            TouchRecord& record = frame->records[i];
            record.device = device.id;
            record.contact = i;
            record.trackingId = contact.trackingId;
            record.x = contact.x;
            record.y = contact.y;
            if (contact.lifted || !contact.down)
                record.state = kStateUp;
            else
                record.state = contact.pressed ? kStateDown : kStateMove;
            frame->mask |= 1u << i;
            contact.changed = false;
            contact.lifted = false;
            contact.pressed = false;
        }
        return true;
    }

    std::mutex m_lock; // guards the devices, the jobs and the stop flag
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<int32_t, std::unique_ptr<Device>> m_devices;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stopping = false;
    int32_t m_nextInput = 1;
    int32_t m_nextSimulated = kFirstSimulatedId;
    std::thread m_reader;
    std::atomic<std::thread::id> m_readerId{};
    std::atomic<HandlerFn> m_connect{nullptr};
    std::atomic<HandlerFn> m_disconnect{nullptr};
};

} // namespace

} // namespace multitouch_sim

using multitouch_sim::Library;

MT_EXPORT void SetConnectEventHandler(void (*handler)(int32_t))
{
    Library::Instance().SetConnectHandler(handler);
}

MT_EXPORT void SetDisconnectEventHandler(void (*handler)(int32_t))
{
    Library::Instance().SetDisconnectHandler(handler);
}

MT_EXPORT int32_t OpenDevice(int32_t id, void (*callback)(int32_t, int32_t, const void*, int32_t, int32_t))
{
    return Library::Instance().Open(id, callback);
}

MT_EXPORT int32_t GetConnectedDeviceCount()
{
    return Library::Instance().Count();
}

MT_EXPORT int32_t GetConnectedDeviceID(int32_t index)
{
    return Library::Instance().IdAt(index);
}

MT_EXPORT int32_t GetTouchDeviceInfo(int32_t id, int32_t* info)
{
    return Library::Instance().Info(id, info);
}

MT_EXPORT int32_t GetTouchScreenDimensions(int32_t id, float* x0, float* y0, float* x1, float* y1)
{
    return Library::Instance().Dimensions(id, x0, y0, x1, y1);
}

MT_EXPORT int32_t CloseDevice(int32_t id)
{
    return Library::Instance().Close(id);
}

// Copies contact `mask` (one bit) of a callback's frame.
MT_EXPORT int32_t GetTouch(int32_t id, const void* data, void* record, int32_t mask, int32_t reserved)
{
    (void)reserved;
    const auto* frame = static_cast<const multitouch_sim::TouchFrame*>(data);
    const auto bits = static_cast<uint32_t>(mask);
    if (!frame || !record || bits == 0 || (bits & (bits - 1)) != 0 || (frame->mask & bits) == 0)
        return 0;
    const int contact = __builtin_ctz(bits);
    if (frame->records[contact].device != id)
        return 0;
    std::memcpy(record, &frame->records[contact], sizeof(multitouch_sim::TouchRecord));
    return 1;
}

// Report modes are the device's own; every mode reports touches.
MT_EXPORT int32_t SetReportMode(int32_t id, int32_t mode)
{
    (void)mode;
    (void)id;
    return 1;
}

MT_EXPORT int32_t SimulateTouchDevice(int32_t device, int32_t state, int32_t contact, float x, float y)
{
    return Library::Instance().Simulate(device, state, contact, x, y);
}
