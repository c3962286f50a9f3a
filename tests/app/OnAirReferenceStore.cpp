#include "OnAirReferenceStore.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace orvia::test::onair {

namespace {

constexpr char kMagic[8] = {'O', 'N', 'A', 'I', 'R', 'R', 'F', '1'};
constexpr uint64_t kFnvPrime = 1099511628211ull;

struct StoredHeader
{
    char magic[8];
    uint64_t key;
    uint32_t columns;
    uint32_t rows;
    uint32_t frames;
    uint32_t reserved;
};

constexpr size_t kCellBytes = static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows * 4);

// An exclusive lock on a file for as long as the object lives.
class FileLock
{
public:
    explicit FileLock(const std::string& path) : m_fd(open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644))
    {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            close(m_fd); // also lets the lock go
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::string StatText(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return "missing";
    return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

} // namespace

ReferenceKey& ReferenceKey::Add(const std::string& bytes)
{
    // The length first, so that "ab" + "c" and "a" + "bc" differ.
    const uint64_t length = bytes.size();
    for (size_t i = 0; i < sizeof length; ++i) {
        m_hash ^= static_cast<uint8_t>(length >> (i * 8));
        m_hash *= kFnvPrime;
    }
    for (const char c : bytes) {
        m_hash ^= static_cast<uint8_t>(c);
        m_hash *= kFnvPrime;
    }
    return *this;
}

ReferenceKey& ReferenceKey::AddFile(const std::string& path)
{
    return Add(std::filesystem::path(path).filename().string()).Add(readFile(path));
}

ReferenceKey& ReferenceKey::AddFolder(const std::string& path)
{
    std::error_code error;
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    // By the path inside the folder: the same messages copied to another
    // test program's folder give the same key.
    for (const std::string& file : files)
        Add(std::filesystem::relative(file, path, error).string()).Add(readFile(file));
    return *this;
}

ReferenceKey& ReferenceKey::AddProgram(const std::string& path)
{
    return Add(path).Add(StatText(path));
}

ReferenceStore::ReferenceStore(std::string folder) : m_folder(std::move(folder)) {}

std::string ReferenceStore::Encode(uint64_t key, const Reference& reference)
{
    StoredHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.columns = FrameSignature::kColumns;
    header.rows = FrameSignature::kRows;
    header.frames = static_cast<uint32_t>(reference.frames.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    const auto addCells = [&bytes](const FrameSignature& signature) {
        std::string cells(reinterpret_cast<const char*>(signature.cells.data()), signature.cells.size());
        cells.resize(kCellBytes, '\0');
        bytes += cells;
    };
    addCells(reference.held);
    for (const FrameSignature& frame : reference.frames)
        addCells(frame);
    return bytes;
}

bool ReferenceStore::Decode(const std::string& bytes, uint64_t key, Reference* reference)
{
    StoredHeader header{};
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key ||
        header.columns != FrameSignature::kColumns || header.rows != FrameSignature::kRows)
        return false;
    // The held frame and each frame, nothing short and nothing over.
    if ((bytes.size() - sizeof header) % kCellBytes != 0 ||
        (bytes.size() - sizeof header) / kCellBytes != static_cast<size_t>(header.frames) + 1)
        return false;
    Reference read;
    const auto cellsAt = [&bytes](size_t index) {
        FrameSignature signature;
        const char* start = bytes.data() + sizeof(StoredHeader) + index * kCellBytes;
        signature.cells.assign(reinterpret_cast<const uint8_t*>(start),
                               reinterpret_cast<const uint8_t*>(start) + kCellBytes);
        return signature;
    };
    read.held = cellsAt(0);
    for (size_t frame = 0; frame < header.frames; ++frame)
        read.frames.push_back(cellsAt(frame + 1));
    *reference = std::move(read);
    return true;
}

testing::AssertionResult ReferenceStore::Get(const std::string& name, uint64_t key, const Maker& make,
                                             Reference* reference) const
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::string file = m_folder + "/" + name + ".reference";
    FileLock lock(file + ".lock");
    if (!lock.Held())
        return make(reference); // no store here: made for this suite alone
    if (Decode(readFile(file), key, reference))
        return testing::AssertionSuccess();
    Reference made;
    if (testing::AssertionResult result = make(&made); !result)
        return result;
    // Written aside and renamed: a reader never sees half a reference.
    const std::string aside = file + ".new";
    writeFile(aside, Encode(key, made));
    std::filesystem::rename(aside, file, error);
    *reference = std::move(made);
    return testing::AssertionSuccess();
}

} // namespace orvia::test::onair
