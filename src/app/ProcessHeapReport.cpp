#include "app/ProcessHeapReport.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include <fcntl.h>
#include <unistd.h>

namespace orvia {

namespace {

// The number of `name="..."` in an element's text; 0 without one.
int64_t HeapAttribute(const std::string& element, const std::string& name)
{
    const std::string key = name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos)
        return 0;
    return std::strtoll(element.c_str() + at + key.size(), nullptr, 10);
}

// The size of the first element `<tag type="kind" ... size="n"/>` in `body`.
int64_t HeapSizeOf(const std::string& body, const std::string& tag, const std::string& kind)
{
    const std::string start = "<" + tag + " type=\"" + kind + "\"";
    const size_t at = body.find(start);
    if (at == std::string::npos)
        return 0;
    const size_t end = body.find('>', at);
    return HeapAttribute(body.substr(at, end == std::string::npos ? std::string::npos : end - at), "size");
}

HeapUsage UsageOf(int64_t number, const std::string& body)
{
    HeapUsage heap;
    heap.number = number;
    const int64_t system = HeapSizeOf(body, "system", "current");
    const int64_t free = HeapSizeOf(body, "total", "fast") + HeapSizeOf(body, "total", "rest");
    const int64_t space = HeapSizeOf(body, "aspace", "total");
    const int64_t usable = HeapSizeOf(body, "aspace", "mprotect");
    heap.committed = system > free ? system - free : 0;
    heap.uncommitted = free;
    heap.reserved = space;
    heap.uncommittedRange = space > usable ? space - usable : 0;
    return heap;
}

// printf into a string.
template <typename... Args>
std::string HeapFormat(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string HeapSizes(const char* title, int64_t committed, int64_t uncommitted, int64_t reserved, int64_t range)
{
    return HeapFormat("%sCommitted: %lld\nUncommitted: %lld\nReserved: %lld\nUncommittedRange: %lld\n", title,
                  static_cast<long long>(committed), static_cast<long long>(uncommitted),
                  static_cast<long long>(reserved), static_cast<long long>(range));
}

} // namespace

std::vector<HeapUsage> ParseAllocatorHeaps(const std::string& statistics)
{
    static const std::string kOpen = "<heap nr=\"";
    static const std::string kClose = "</heap>";
    std::vector<HeapUsage> heaps;
    size_t at = statistics.find(kOpen);
    while (at != std::string::npos) {
        const size_t end = statistics.find(kClose, at);
        if (end == std::string::npos)
            break;
        const std::string body = statistics.substr(at, end - at);
        heaps.push_back(UsageOf(HeapAttribute(body, "nr"), body));
        at = statistics.find(kOpen, end);
    }
    return heaps;
}

std::vector<HeapUsage> ProcessHeaps()
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    if (!stream)
        return {};
    const bool written = ::malloc_info(0, stream) == 0;
    std::fclose(stream);
    const std::string statistics = written && buffer ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return ParseAllocatorHeaps(statistics);
}

std::string WriteProcessHeapReport(const std::string& folder, int32_t counter, const std::vector<HeapUsage>& heaps,
                                   const std::string& when)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += HeapFormat("PROCESS_HEAP_LOG%d.txt", counter);
    std::string text = HeapFormat("Heap Walk Report generated %s; %d heaps to be examined\n\n", when.c_str(),
                              static_cast<int>(heaps.size()));
    HeapUsage totals;
    for (const HeapUsage& heap : heaps) {
        text += HeapFormat("Walking heap %#llx\n", static_cast<unsigned long long>(heap.number));
        text += HeapSizes("", heap.committed, heap.uncommitted, heap.reserved, heap.uncommittedRange);
        text += "\n";
        totals.committed += heap.committed;
        totals.uncommitted += heap.uncommitted;
        totals.reserved += heap.reserved;
        totals.uncommittedRange += heap.uncommittedRange;
    }
    text += HeapSizes("Totals\n", totals.committed, totals.uncommitted, totals.reserved, totals.uncommittedRange);
    WriteNewPrivateFile(name, text);
    return name;
}

bool WriteNewPrivateFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

} // namespace orvia
