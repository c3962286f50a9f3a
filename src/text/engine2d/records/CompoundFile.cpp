// libgsf's headers come before Qt's: GLib names members after Qt's keywords.
#include <gsf/gsf-infile-impl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include "text/engine2d/records/CompoundFile.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
constexpr uint32_t kHeaderTableEntries = 109;   // table sector numbers in the header

uint16_t Half(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Word32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

// The fixed fields of the header; an empty text when they are those of a
// version 3 or 4 file.
std::string CheckHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
        return "not a compound storage file";
    const uint16_t major = Half(&bytes[26]);
    const uint16_t sectorShift = Half(&bytes[30]);
    if (Half(&bytes[28]) != 0xFFFE)
        return "the compound file's byte order mark is wrong";
    if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)) || Half(&bytes[32]) != 6)
        return "the compound file's version or sector size is not supported";
    if (Word32(&bytes[56]) != 4096)
        return "the compound file's mini stream cutoff is not 4096";
    // The counts and the table locations the header itself holds, against
    // the sectors the file has (libgsf sizes its tables from them).
    const size_t sectorSize = size_t{1} << sectorShift;
    if (bytes.size() < sectorSize)
        return "the compound file ends inside its header";
    const uint64_t sectors = (bytes.size() - sectorSize) / sectorSize;
    const uint32_t fatSectors = Word32(&bytes[44]);
    if (fatSectors == 0 || fatSectors > sectors || Word32(&bytes[64]) > sectors || Word32(&bytes[72]) > sectors)
        return "the compound file's allocation tables have an impossible size";
    for (uint32_t i = 0; i < fatSectors && i < kHeaderTableEntries; ++i) {
        if (Word32(&bytes[76 + i * 4]) >= sectors)
            return "the compound file's allocation table lies outside the file";
    }
    if (Word32(&bytes[48]) >= sectors)
        return "the compound file's directory lies outside the file";
    return {};
}

constexpr size_t kEntrySize = 128;
constexpr uint32_t kNoStream = 0xFFFFFFFFu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr size_t kEntryLeft = 68;
constexpr size_t kEntryRight = 72;
constexpr size_t kEntryChild = 76;

// The sectors of a file whose header CheckHeader accepted, for the few
// lookups the checks before libgsf make: every read is bounded by the file.
class SectorView
{
public:
    explicit SectorView(std::span<const uint8_t> bytes)
        : m_bytes(bytes), m_sectorSize(size_t{1} << Half(&bytes[30])),
          m_sectors((bytes.size() - m_sectorSize) / m_sectorSize)
    {
    }

    size_t SectorSize() const { return m_sectorSize; }
    uint64_t Sectors() const { return m_sectors; }
    // The bytes of sector `n`, or null outside the file.
    const uint8_t* Sector(uint32_t n) const
    {
        return n < m_sectors ? m_bytes.data() + (static_cast<size_t>(n) + 1) * m_sectorSize : nullptr;
    }
    // The allocation table's entry of sector `n`; kNoStream when the table
    // cannot be followed there.
    uint32_t Next(uint32_t n) const
    {
        const size_t perSector = m_sectorSize / 4;
        const uint64_t tableIndex = n / perSector;
        const uint8_t* table = Sector(TableSector(tableIndex));
        return table ? Word32(table + (n % perSector) * 4) : kNoStream;
    }
    // How many sectors the chain from `start` has before its end; 0 when it
    // leaves the file or does not end within the file's sectors.
    uint64_t ChainLength(uint32_t start) const
    {
        uint64_t length = 0;
        for (uint32_t n = start; n != kEndOfChain; n = Next(n)) {
            if (!Sector(n) || ++length > m_sectors)
                return 0;
        }
        return length;
    }

private:
    // The sector that holds part `index` of the allocation table: the
    // header's list first, then the chain of extra table sectors.
    uint32_t TableSector(uint64_t index) const
    {
        if (index < kHeaderTableEntries)
            return Word32(&m_bytes[76 + index * 4]);
        index -= kHeaderTableEntries;
        const size_t perExtra = m_sectorSize / 4 - 1;   // the last word links the next one
        uint32_t extra = Word32(&m_bytes[68]);
        for (uint64_t hops = index / perExtra; hops > 0; --hops) {
            const uint8_t* sector = Sector(extra);
            if (!sector || hops > m_sectors)
                return kNoStream;
            extra = Word32(sector + perExtra * 4);
        }
        const uint8_t* sector = Sector(extra);
        return sector ? Word32(sector + (index % perExtra) * 4) : kNoStream;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_sectorSize;
    uint64_t m_sectors;
};

// The root entry (the directory's first) against the directory: the root
// has no siblings, and its child is an entry of the directory. libgsf takes
// a root with siblings as a tree it then loses track of (its memory is
// never given back), so such a file is refused here.
std::string CheckRootEntry(std::span<const uint8_t> bytes)
{
    const SectorView view(bytes);
    const uint32_t directory = Word32(&bytes[48]);
    const uint8_t* root = view.Sector(directory);
    if (!root)
        return "the compound file's directory lies outside the file";
    if (Word32(root + kEntryLeft) != kNoStream || Word32(root + kEntryRight) != kNoStream)
        return "the compound file's root entry has sibling links";
    const uint32_t child = Word32(root + kEntryChild);
    if (child == kNoStream)
        return {};
    // A directory chain that cannot be followed is left to libgsf, which
    // reads it up to the damage.
    const uint64_t entries = view.ChainLength(directory) * (view.SectorSize() / kEntrySize);
    if (entries > 0 && (child == 0 || child >= entries))
        return "the compound file's root entry links to an entry outside the directory";
    return {};
}

// The text of a libgsf error, which it then frees.
std::string TakeMessage(GError* error, const char* otherwise)
{
    if (!error)
        return otherwise;
    std::string text = error->message ? error->message : otherwise;
    g_error_free(error);
    return text;
}

// libgsf reads past much damage, reporting it through GLib's log as warnings
// and failed checks. While this reader calls it, a thread collects what
// libgsf reports (instead of printing it), and a file it complained about
// is refused with that complaint as the reason.
thread_local std::vector<std::string>* t_complaints = nullptr;

void CollectComplaint(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (!t_complaints) {
        g_log_default_handler(domain, level, message, nullptr);
        return;
    }
    t_complaints->emplace_back(message ? message : "");
}

struct ComplaintScope
{
    ComplaintScope()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
            // libgsf's generic storage code logs without a domain of its own.
            for (const char* domain : {"libgsf:msole", "libgsf", static_cast<const char*>(nullptr)})
                g_log_set_handler(domain, levels, CollectComplaint, nullptr);
        });
        t_complaints = &complaints;
    }
    ~ComplaintScope() { t_complaints = nullptr; }
    ComplaintScope(const ComplaintScope&) = delete;
    ComplaintScope& operator=(const ComplaintScope&) = delete;

    // The first complaint that refuses the file, in plain words; empty when
    // there is none. A directory whose links run in a loop is read up to the
    // loop, as before.
    std::string Refusal() const
    {
        for (const std::string& text : complaints) {
            if (text.find("seen_before") != std::string::npos)
                continue;
            if (text.find("size <=") != std::string::npos)
                return "a stream is larger than the file";
            if (text.find("instead of a terminator") != std::string::npos)
                return "a sector chain runs into itself or does not end";
            return "libgsf: " + text.substr(0, text.find('\n'));
        }
        return {};
    }

    std::vector<std::string> complaints;
};

// Drops a reference to a libgsf object.
struct Unref
{
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

using InputRef = std::unique_ptr<GsfInput, Unref>;

} // namespace

struct CCompoundFile::Storage
{
    std::unique_ptr<GsfInput, Unref> input;
    std::unique_ptr<GsfInfile, Unref> root;
};

CCompoundFile::CCompoundFile() = default;

CCompoundFile::~CCompoundFile() = default;

bool CCompoundFile::Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    m_storage.reset();
    m_bytes.clear();
    return false;
}

bool CCompoundFile::OpenFile(const std::string& path, std::string* error)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(error, "the file cannot be opened");
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize)
        return Fail(error, "the file is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "the file cannot be opened");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Fail(error, "the file cannot be read");
    return Open(bytes, error);
}

bool CCompoundFile::Open(std::span<const uint8_t> bytes, std::string* error)
{
    m_storage.reset();
    if (bytes.size() > kMaxFileSize)
        return Fail(error, "the file is larger than 64 MiB");
    if (const std::string header = CheckHeader(bytes); !header.empty())
        return Fail(error, header);
    if (const std::string root = CheckRootEntry(bytes); !root.empty())
        return Fail(error, root);
    m_bytes.assign(bytes.begin(), bytes.end());
    auto storage = std::make_unique<Storage>();
    storage->input.reset(
        gsf_input_memory_new(m_bytes.data(), static_cast<gsf_off_t>(m_bytes.size()), /*needs_free=*/FALSE));
    if (!storage->input)
        return Fail(error, "the compound file cannot be read");
    const std::string damaged = "the compound file's sector chains, tables or directory are damaged: ";
    ComplaintScope complaints;
    GError* gerror = nullptr;
    storage->root.reset(gsf_infile_msole_new(storage->input.get(), &gerror));
    if (!storage->root)
        return Fail(error, damaged + TakeMessage(gerror, "libgsf cannot read them"));
    if (gerror)
        g_error_free(gerror);
    if (const std::string refusal = complaints.Refusal(); !refusal.empty())
        return Fail(error, damaged + refusal);
    m_storage = std::move(storage);
    return true;
}

std::vector<QString> CCompoundFile::StreamNames() const
{
    std::vector<QString> names;
    if (!m_storage)
        return names;
    ComplaintScope complaints;   // a damaged stream is refused when it is read
    GsfInfile* root = m_storage->root.get();
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        InputRef child(gsf_infile_child_by_index(root, i));
        if (child && gsf_infile_num_children(GSF_INFILE(child.get())) < 0)
            names.push_back(QString::fromUtf8(gsf_input_name(child.get())));
    }
    return names;
}

int CCompoundFile::FindStream(const QString& name) const
{
    GsfInfile* root = m_storage->root.get();
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(root, i);
        if (childName && QString::fromUtf8(childName).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<std::vector<uint8_t>> CCompoundFile::ReadStream(const QString& name, std::string* error) const
{
    if (error)
        error->clear();
    if (!m_storage)
        return std::nullopt;
    const int index = FindStream(name);
    if (index < 0)
        return std::nullopt;
    const std::string label = "the compound file's stream \"" + name.toStdString() + "\"";
    auto refuse = [&](const std::string& reason) {
        if (error)
            *error = label + " " + reason;
        return std::nullopt;
    };
    // The class's own lookup gives libgsf's reason when the stream's chain
    // cannot be followed.
    GsfInfile* root = m_storage->root.get();
    ComplaintScope complaints;
    GError* gerror = nullptr;
    InputRef child(GSF_INFILE_CLASS(G_OBJECT_GET_CLASS(root))->child_by_index(root, index, &gerror));
    if (!child)
        return refuse("is damaged (its sector chain): " + TakeMessage(gerror, "libgsf cannot follow it"));
    if (gerror)
        g_error_free(gerror);
    if (const std::string refusal = complaints.Refusal(); !refusal.empty())
        return refuse("is damaged: " + refusal);
    if (gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)
        return std::nullopt;   // a storage, not a stream
    const gsf_off_t size = gsf_input_size(child.get());
    if (size < 0 || static_cast<uint64_t>(size) > m_bytes.size())
        return refuse("is larger than the file");
    if (static_cast<uint64_t>(size) > kMaxStreamSize)
        return refuse("is larger than 16 MiB");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!bytes.empty() && !gsf_input_read(child.get(), bytes.size(), bytes.data()))
        return refuse("is damaged: its sector chain is shorter than its size");
    if (const std::string refusal = complaints.Refusal(); !refusal.empty())
        return refuse("is damaged: " + refusal);
    return bytes;
}
