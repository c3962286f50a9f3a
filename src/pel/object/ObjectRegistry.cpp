#include "pel/object/ObjectRegistry.h"

#include "pel/object/Object.h"
#include "pel/object/WriteLine.h"
#include "pel/strings/TextConversions.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>
#include <algorithm>
#include <functional>

namespace orvia::pel {

namespace {

constexpr const char* kDashes = "-------------------------------------";
constexpr int64_t kRefreshIntervalMs = 10000;

std::atomic<bool> g_registryEnabled{false};

// The live objects: an intrusive list through the objects themselves, so
// that creating an object costs no allocation; listed in address order.
struct LiveObjects {
    LiveObjects() { g_registryEnabled = true; }
    ~LiveObjects() { g_registryEnabled = false; }

    void Add(CObject* object)
    {
        CObject::RegistryLinks& links = object->RegistryEntry();
        if (links.listed)
            return;
        links.listed = true;
        links.previous = nullptr;
        links.next = head;
        if (head)
            head->RegistryEntry().previous = object;
        head = object;
        ++count;
    }
    void Remove(CObject* object)
    {
        CObject::RegistryLinks& links = object->RegistryEntry();
        if (!links.listed)
            return;
        if (links.previous)
            links.previous->RegistryEntry().next = links.next;
        else
            head = links.next;
        if (links.next)
            links.next->RegistryEntry().previous = links.previous;
        links = CObject::RegistryLinks{};
        --count;
    }
    std::vector<CObject*> InAddressOrder() const
    {
        std::vector<CObject*> objects;
        objects.reserve(count);
        for (CObject* walk = head; walk; walk = walk->RegistryEntry().next)
            objects.push_back(walk);
        std::sort(objects.begin(), objects.end(), std::less<CObject*>());
        return objects;
    }

    std::mutex lock; // guards head, count and every object's registry links
    CObject* head = nullptr;
    size_t count = 0;
};

// Instance counts per class name, refreshed from the live objects.
struct ClassStatistics {
    std::mutex lock; // guards counts and lastRefresh
    std::map<WString, long> counts;
    int64_t lastRefresh = -kRefreshIntervalMs - 1;
};

LiveObjects g_live;

ClassStatistics& Statistics()
{
    static auto* statistics = new ClassStatistics();
    return *statistics;
}

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Utf8(const WString& text)
{
    std::string out;
    ToUtf8(out, text.c_str());
    return out;
}

} // namespace

bool IsRegistryEnabled()
{
    return g_registryEnabled.load();
}

void RegisterObject(CObject* object, bool add)
{
    if (!object || !IsRegistryEnabled())
        return;
    std::lock_guard guard(g_live.lock);
    if (add)
        g_live.Add(object);
    else
        g_live.Remove(object);
}

void DumpObjects(IStream* stream)
{
    if (!IsRegistryEnabled())
        return;
    std::lock_guard guard(g_live.lock);
    const char* header = "%-10.10s %-3.3s %-20.20s %-22.22s %-20.20s";
    WriteLine(stream, header, "Objects", "Ref", "Class", "Name", "Owner");
    WriteLine(stream, header, kDashes, kDashes, kDashes, kDashes, kDashes);
    const std::vector<CObject*> objects = g_live.InAddressOrder();
    for (CObject* object : objects) {
        WString name;
        object->GetName(name);
        WString owner;
        if (CObject* parent = object->GetParent()) {
            parent->GetName(owner);
            parent->Release();
        }
        WriteLine(stream, "0x%.8llx %3.3ld %-20.20s %-22.22s %s",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)), object->GetRefCount(),
                  Utf8(object->GetClassName()).c_str(), Utf8(name).c_str(), Utf8(owner).c_str());
    }
    WriteLine(stream, "%s", kDashes);
    WriteLine(stream, "%d dangling object(s)", static_cast<int>(objects.size()));
}

void RefreshClassStatistics()
{
    ClassStatistics& statistics = Statistics();
    {
        std::lock_guard guard(statistics.lock);
        const int64_t now = NowMs();
        if (now - statistics.lastRefresh < kRefreshIntervalMs)
            return;
        statistics.lastRefresh = now;
        statistics.counts.clear();
    }
    if (!IsRegistryEnabled())
        return;
    std::lock_guard liveGuard(g_live.lock);
    for (CObject* object = g_live.head; object; object = object->RegistryEntry().next) {
        const WString name = object->GetClassName();
        std::lock_guard guard(statistics.lock);
        ++statistics.counts[name];
    }
}

void ExpireClassStatistics()
{
    ClassStatistics& statistics = Statistics();
    std::lock_guard guard(statistics.lock);
    statistics.lastRefresh = NowMs() - kRefreshIntervalMs - 1;
}

void GetClassNames(WString& names)
{
    RefreshClassStatistics();
    ClassStatistics& statistics = Statistics();
    std::lock_guard guard(statistics.lock);
    for (const auto& entry : statistics.counts) {
        if (!names.empty())
            names += u"\r\n";
        names += entry.first;
    }
}

long GetInstanceCount(const WChar* className)
{
    if (!className)
        return -1;
    RefreshClassStatistics();
    ClassStatistics& statistics = Statistics();
    std::lock_guard guard(statistics.lock);
    const auto it = statistics.counts.find(className);
    return it == statistics.counts.end() ? -1 : it->second;
}

void DumpClassInstances(IStream* stream)
{
    RefreshClassStatistics();
    ClassStatistics& statistics = Statistics();
    std::lock_guard guard(statistics.lock);
    WriteLine(stream, "%-20.20s %-10.10s", "Class", "Instances");
    WriteLine(stream, "%-20.20s %-10.10s", kDashes, kDashes);
    for (const auto& entry : statistics.counts)
        WriteLine(stream, "%-20.20s %10d", Utf8(entry.first).c_str(), static_cast<int>(entry.second));
    WriteLine(stream, "%s", kDashes);
}

} // namespace orvia::pel
