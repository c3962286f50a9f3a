#include "models3d/fbx/FbxConnectionLoops.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvia::fbx {

namespace {

// A connection's child and parent, by object id (or object name in the
// older text form).
using Connection = std::pair<std::string, std::string>;

constexpr char kBinaryMagic[] = "Kaydara FBX Binary  ";
constexpr std::size_t kBinaryHeaderBytes = 27;
constexpr std::size_t kVersionOffset = 23;
// From this version on, a record's three leading words are 64-bit.
constexpr uint32_t kWideRecordVersion = 7500;

// The binary file's records: each starts with the offset of its end, its
// property count and length, and its name; its properties follow, then its
// nested records.
class BinaryRecords
{
public:
    BinaryRecords(std::span<const uint8_t> bytes, bool wide) : m_bytes(bytes), m_wide(wide) {}

    struct Record
    {
        std::string_view name;
        std::size_t properties = 0;
        std::size_t propertyCount = 0;
        std::size_t nested = 0;
        std::size_t end = 0;
    };

    // The record at `offset` that ends by `limit`; nothing at a null record,
    // past the limit or on a record that does not fit.
    std::optional<Record> At(std::size_t offset, std::size_t limit) const
    {
        const std::size_t words = m_wide ? 8 : 4;
        if (offset > limit || limit - offset < 3 * words + 1)
            return std::nullopt;
        Record record;
        record.end = static_cast<std::size_t>(Word(offset, words));
        record.propertyCount = static_cast<std::size_t>(Word(offset + words, words));
        const uint64_t propertyBytes = Word(offset + 2 * words, words);
        const std::size_t nameLength = m_bytes[offset + 3 * words];
        record.properties = offset + 3 * words + 1 + nameLength;
        if (record.end == 0 || record.end <= offset || record.end > limit || record.properties > record.end ||
            propertyBytes > record.end - record.properties)
            return std::nullopt;
        record.name = std::string_view(reinterpret_cast<const char*>(m_bytes.data() + offset + 3 * words + 1), nameLength);
        record.nested = record.properties + static_cast<std::size_t>(propertyBytes);
        return record;
    }

    // The record's properties as text: strings as they are, 64- and 32-bit
    // integers in decimal; nothing when a property is of another kind or
    // does not fit.
    std::optional<std::vector<std::string>> Properties(const Record& record) const
    {
        std::vector<std::string> values;
        std::size_t at = record.properties;
        for (std::size_t i = 0; i < record.propertyCount; ++i) {
            if (at >= record.nested)
                return std::nullopt;
            const char kind = static_cast<char>(m_bytes[at++]);
            if (kind == 'S' || kind == 'R') {
                if (record.nested - at < 4)
                    return std::nullopt;
                const uint64_t length = Word(at, 4);
                at += 4;
                if (length > record.nested - at)
                    return std::nullopt;
                values.emplace_back(reinterpret_cast<const char*>(m_bytes.data() + at), static_cast<std::size_t>(length));
                at += static_cast<std::size_t>(length);
            } else if (kind == 'L' || kind == 'I') {
                const std::size_t size = kind == 'L' ? 8 : 4;
                if (record.nested - at < size)
                    return std::nullopt;
                values.push_back(std::to_string(Word(at, size)));
                at += size;
            } else {
                return std::nullopt;
            }
        }
        return values;
    }

private:
    uint64_t Word(std::size_t offset, std::size_t size) const
    {
        uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<uint64_t>(m_bytes[offset + i]) << (8 * i);
        return value;
    }

    std::span<const uint8_t> m_bytes;
    bool m_wide;
};

std::vector<Connection> BinaryConnections(std::span<const uint8_t> bytes)
{
    std::vector<Connection> connections;
    uint32_t version = 0;
    for (std::size_t i = 0; i < sizeof version; ++i)
        version |= static_cast<uint32_t>(bytes[kVersionOffset + i]) << (8 * i);
    const BinaryRecords records(bytes, version >= kWideRecordVersion);
    std::size_t offset = kBinaryHeaderBytes;
    while (const auto top = records.At(offset, bytes.size())) {
        if (top->name == "Connections") {
            std::size_t child = top->nested;
            while (const auto record = records.At(child, top->end)) {
                const auto values = records.Properties(*record);
                if (values && values->size() >= 3 && (*values)[0] == "OO")
                    connections.emplace_back((*values)[1], (*values)[2]);
                child = record->end;
            }
        }
        offset = top->end;
    }
    return connections;
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The comma-separated fields after a text line's key, quotes dropped.
std::vector<std::string_view> TextFields(std::string_view values)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= values.size()) {
        std::size_t end = values.find(',', start);
        if (end == std::string_view::npos)
            end = values.size();
        std::string_view field = Trimmed(values.substr(start, end - start));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        fields.push_back(field);
        start = end + 1;
    }
    return fields;
}

// "C: "OO",child,parent" (and the older "Connect: "OO", "name", "name"").
std::vector<Connection> TextConnections(std::string_view text)
{
    std::vector<Connection> connections;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        std::string_view values;
        if (line.starts_with("C:"))
            values = line.substr(2);
        else if (line.starts_with("Connect:"))
            values = line.substr(8);
        else
            continue;
        const std::vector<std::string_view> fields = TextFields(values);
        if (fields.size() >= 3 && fields[0] == "OO")
            connections.emplace_back(std::string(fields[1]), std::string(fields[2]));
    }
    return connections;
}

// A loop among the child-to-parent links, found by a walk that keeps its
// own stack (a file's chain of parents may be as long as the file allows).
bool LinksLoop(const std::vector<Connection>& connections)
{
    std::unordered_map<std::string_view, std::vector<std::string_view>> parents;
    for (const Connection& connection : connections)
        parents[connection.first].push_back(connection.second);
    enum class Mark { Unseen, OnPath, Done };
    std::unordered_map<std::string_view, Mark> marks;
    for (const auto& [start, unused] : parents) {
        if (marks[start] != Mark::Unseen)
            continue;
        // Each entry: an object and the index of its next parent to visit.
        std::vector<std::pair<std::string_view, std::size_t>> path{{start, 0}};
        marks[start] = Mark::OnPath;
        while (!path.empty()) {
            auto& [object, next] = path.back();
            const auto found = parents.find(object);
            if (found == parents.end() || next >= found->second.size()) {
                marks[object] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::string_view parent = found->second[next++];
            Mark& mark = marks[parent];
            if (mark == Mark::OnPath)
                return true;
            if (mark == Mark::Unseen) {
                mark = Mark::OnPath;
                path.emplace_back(parent, 0);
            }
        }
    }
    return false;
}

} // namespace

bool HasConnectionLoop(std::span<const uint8_t> bytes)
{
    const bool binary = bytes.size() >= kBinaryHeaderBytes &&
                        std::memcmp(bytes.data(), kBinaryMagic, sizeof kBinaryMagic - 1) == 0;
    const std::vector<Connection> connections =
        binary ? BinaryConnections(bytes)
               : TextConnections(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return LinksLoop(connections);
}

} // namespace orvia::fbx
