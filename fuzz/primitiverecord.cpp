// Fuzz target: the primitive record alone (CPrimitive::Serialize loading),
// as a node stream holds it after the node record and the type id, for the
// base class and for the timeline and plug-in kinds the scene library
// makes: clips (type 14) with the clip description they embed, and plug-in
// objects (type 26), whose plug-in is not installed here.
//
// Input: one byte choosing the reader (by its value modulo 4: 0 a group
// primitive, type 0; 1 a clip; 2 a clip description alone; 3 a plug-in
// object), then the archive bytes of one record.
//
// Checked besides crashes: a refused record throws CArchiveException (or
// CFileException at the end of the input); an accepted record stores, the
// stored record loads into a new object, and from the second store on the
// record reads back to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "core/lock/LockSettings.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/ProxyBasedPrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

enum Reader : uint8_t
{
    kGroup,
    kClip,
    kClipData,
    kPluginObject,
    kReaderCount
};

std::unique_ptr<CPrimitive> NewPrimitive(Reader reader)
{
    if (reader == kClip) {
        return std::make_unique<CClipPrimitive>();
    }
    if (reader == kPluginObject) {
        return std::make_unique<CProxyBasedPrimitive>();
    }
    std::unique_ptr<CPrimitive> p(CSceneGraph::CreatePrimitive(0));
    if (!p) {
        Fail("the scene library makes no group primitive");
    }
    return p;
}

template <class Make>
void CheckRecord(std::span<const uint8_t> record, Make make)
{
    auto object = make();
    if (!orvia::fuzz::ReadRecord(*object, record)) {
        return;
    }
    orvia::fuzz::CheckStoredRecordSettles(orvia::fuzz::StoreRecord(*object), make);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const auto reader = static_cast<Reader>(data[0] % kReaderCount);
    const std::span<const uint8_t> record(data + 1, size - 1);
    if (reader == kClipData) {
        CheckRecord(record, [] { return std::make_unique<CClipData>(); });
        return 0;
    }
    if (reader == kPluginObject) {
        CheckRecord(record, [] { return NewPrimitive(kPluginObject); });
        auto object = NewPrimitive(kPluginObject);
        if (orvia::fuzz::ReadRecord(*object, record)
            && static_cast<CProxyBasedPrimitive&>(*object).IsAttached()) {
            Fail("a plug-in object attached without a plug-in host");
        }
        return 0;
    }
    CheckRecord(record, [reader] { return NewPrimitive(reader); });
    return 0;
}
