// Fuzz target: the path data stream of text on a curve (CXxData::Read over
// CFxData's segment records, src/effects/paths/) and the path compiler
// behind CMotionPath::LoadFromBuffer.
//
// Input: one path data stream.
//
// Checked besides crashes: the loader answers 0, PATH_E_BADDATA or
// PATH_E_OUTOFMEMORY (an unknown record kind) and nothing else; a stream it
// accepts writes back as a stream that loads again and writes the same
// bytes; the compiler answers 0, 22 (invalid records skipped) or
// PATH_E_TOOMANYSAMPLES, keeps at most kMaxPathSamples positions and a
// plane of 0 to 2, and its stream errors are the loader's.

#include "FuzzSupport.h"

#include "effects/paths/FxData.h"
#include "effects/paths/MotionPath.h"
#include "effects/paths/PathByteWriter.h"
#include "effects/paths/PathCodes.h"
#include "effects/paths/PathObject.h"

#include <cstdint>
#include <vector>

using namespace orvia::paths;
using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Written(const CXxData& data)
{
    orvia::Variant value;
    CPathByteWriter writer(&value);
    if (data.Write(writer) != 0 || writer.ToVariant() != 0) {
        Fail("an accepted stream does not write back");
    }
    std::vector<uint8_t> bytes;
    for (const orvia::Variant& element : value.Array()) {
        bytes.push_back(static_cast<uint8_t>(element.UInt64()));
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFxData path;
    const int32_t loaded = path.LoadFromBuffer(data, size);
    if (loaded != 0 && loaded != PATH_E_BADDATA && loaded != PATH_E_OUTOFMEMORY) {
        Fail("the stream loader answered 0x%08x", static_cast<uint32_t>(loaded));
    }
    orvia::fuzz::Note("stream: 0x%08x, %zu segments, %zu strings", static_cast<uint32_t>(loaded),
                      path.GetOpCount(), path.GetStringCount());
    if (loaded == 0) {
        const std::vector<uint8_t> first = Written(path);
        CFxData again;
        if (again.LoadFromBuffer(first.data(), first.size()) != 0) {
            Fail("a written stream does not load");
        }
        if (Written(again) != first) {
            Fail("a written stream does not write back the same bytes");
        }
    }

    CMotionPath motion(nullptr, 150.0f);
    const int32_t compiled = motion.LoadFromBuffer(data, size, false);
    if (loaded != 0) {
        if (compiled != loaded) {
            Fail("the compiler answered 0x%08x for a stream the loader refused with 0x%08x",
                 static_cast<uint32_t>(compiled), static_cast<uint32_t>(loaded));
        }
        return 0;
    }
    if (compiled != 0 && compiled != kPathInvalidArg && compiled != PATH_E_TOOMANYSAMPLES) {
        Fail("the compiler answered 0x%08x", static_cast<uint32_t>(compiled));
    }
    const CPathObject* object = motion.GetPathObject();
    if (!object || object->GetSampleCount() > kMaxPathSamples || object->GetPlane() < 0 ||
        object->GetPlane() > 2) {
        Fail("the compiled path is out of its limits");
    }
    orvia::fuzz::Note("compiled: 0x%08x, %d positions", static_cast<uint32_t>(compiled), object->GetSampleCount());
    motion.Setup(29.97f, true, {0, 0, 300, 40});
    for (int32_t time : {0, 100, 300}) {
        motion.CharacterIndex(time, {10, 0, 20, 40});
    }
    return 0;
}
