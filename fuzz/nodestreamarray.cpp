// Fuzz target: the node-stream arrays a client hands StreamToNodes and
// ImportNodes: arrays of any element kind, size and length field.
//
// Input: the first byte picks the element kind of the array (1, 2, 4 or 8
// bytes, or an array of Variants), the rest are the array's bytes.
//
// Promises checked: an array's bytes are its element size times its count;
// an array under 4 bytes, a length above the caps or a stream that does not
// inflate to exactly its stated length is refused with nothing handed on;
// a raw stream (length = size - 4) is handed on as it is; what is handed
// on is read into a scene (a failing read throws the archive's exceptions).

#include "FuzzSupport.h"
#include "SceneFuzzSections.h"

#include "core/lock/LockSettings.h"

#include "automation/sceneproxy/NodeStreamBytes.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::automation::CNodeStreamBytes;

namespace {

struct NodeStreamKind
{
    orvia::VARTYPE type;
    std::size_t bytes;
};

constexpr NodeStreamKind kNodeStreamKinds[] = {
    {orvia::VT_I1, 1}, {orvia::VT_UI1, 1}, {orvia::VT_I2, 2}, {orvia::VT_UI4, 4}, {orvia::VT_I8, 8}, {orvia::VT_VARIANT, 1},
};

orvia::Variant NodeStreamElement(orvia::VARTYPE type, uint64_t bits)
{
    switch (type) {
    case orvia::VT_I1: return orvia::Variant::FromI1(static_cast<int8_t>(bits));
    case orvia::VT_UI1: return orvia::Variant::FromUI1(static_cast<uint8_t>(bits));
    case orvia::VT_I2: return orvia::Variant::FromI2(static_cast<int16_t>(bits));
    case orvia::VT_UI4: return orvia::Variant::FromUI4(static_cast<uint32_t>(bits));
    case orvia::VT_I8: return orvia::Variant::FromI8(static_cast<int64_t>(bits));
    default: return orvia::Variant::FromUI1(static_cast<uint8_t>(bits));
    }
}

orvia::fuzz::SceneFuzzSections g_nodeStreamSections;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    orvia::InstallService<orvia::ISceneStreamSections>(&g_nodeStreamSections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader(std::span<const uint8_t>(data, size));
    const NodeStreamKind kind = kNodeStreamKinds[reader.Byte() % std::size(kNodeStreamKinds)];
    const std::span<const uint8_t> body = reader.Take(reader.Left());
    std::vector<orvia::Variant> elements;
    for (std::size_t at = 0; at + kind.bytes <= body.size(); at += kind.bytes) {
        uint64_t bits = 0;
        for (std::size_t k = 0; k < kind.bytes; ++k)
            bits |= static_cast<uint64_t>(body[at + k]) << (8 * k);
        elements.push_back(NodeStreamElement(kind.type, bits));
    }
    const std::size_t count = elements.size();
    const orvia::Variant array = orvia::Variant::FromTypedArray(kind.type, std::move(elements));
    std::vector<uint8_t> bytes;
    if (!CNodeStreamBytes::BytesOf(array, &bytes))
        Fail("a one-dimensional array of kind %d was not taken", static_cast<int>(kind.type));
    if (bytes.size() != count * kind.bytes)
        Fail("%zu bytes from %zu elements of %zu bytes", bytes.size(), count, kind.bytes);
    std::vector<uint8_t> plain;
    uint32_t stated = 0;
    const CNodeStreamBytes::Opened opened = CNodeStreamBytes::Open(bytes, &plain, &stated);
    switch (opened) {
    case CNodeStreamBytes::Opened::kRaw:
        if (plain.size() != bytes.size() - CNodeStreamBytes::kLengthBytes || plain.size() != stated)
            Fail("a raw stream of %zu bytes handed on %zu", bytes.size(), plain.size());
        break;
    case CNodeStreamBytes::Opened::kInflated:
        if (plain.size() != stated)
            Fail("a stream stated as %u bytes inflated to %zu", stated, plain.size());
        break;
    default:
        if (!plain.empty())
            Fail("a refused stream handed on %zu bytes", plain.size());
        orvia::fuzz::Note("refused (%d): %zu bytes, stated %u", static_cast<int>(opened), bytes.size(), stated);
        return 0;
    }
    CSceneGraph scene(false);
    try {
        CMemFile file{std::span<const uint8_t>(plain)};
        CArchive ar(&file, CArchive::load);
        scene.SerializeScene(ar, nullptr, false, false, false, CSceneGraph::kImportKeepNames);
        ar.Abort();
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
    orvia::fuzz::Note("stream handed on: %d nodes read", scene.NodeCount());
    return 0;
}
