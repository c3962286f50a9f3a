// Fuzz target: the FBX scene a message keeps, as the message's read hands
// its record to the scene reader: zlib-compressed or plain.
//
// Input: one byte (bit 0: the rest is zlib data whose uncompressed size
// follows as four little-endian bytes), then the record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record raises the archive exception, nothing else;
// - a record read stores to bytes that read and store back the same.

#include "FuzzSupport.h"

#include "models3d/fbx/FbxSceneRecord.h"
#include "platform/archive/ArchiveException.h"

using orvia::fuzz::Fail;
using namespace orvia::fbx;

namespace {

// The largest scene the target takes back from zlib.
constexpr uint32_t kMaxUncompressed = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const bool compressed = (reader.Byte() & 1) != 0;
    std::vector<uint8_t> bytes;
    if (compressed) {
        uint32_t expected = 0;
        for (int i = 0; i < 4; ++i) {
            expected |= uint32_t{reader.Byte()} << (8 * i);
        }
        const auto rest = reader.Rest();
        if (expected > kMaxUncompressed || !FbxSceneRecord::Uncompress(rest, expected, bytes)) {
            orvia::fuzz::Note("refused: not zlib data of %u bytes", expected);
            return 0;
        }
    } else {
        const auto rest = reader.Rest();
        bytes.assign(rest.begin(), rest.end());
    }
    std::unique_ptr<FbxScene> scene;
    try {
        scene = FbxSceneRecord::Read(bytes);
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("refused: cause %d", e.m_cause);
        return 0;
    }
    const std::vector<uint8_t> stored = FbxSceneRecord::Write(*scene);
    if (FbxSceneRecord::Write(*FbxSceneRecord::Read(stored)) != stored) {
        Fail("a read scene of %zu bytes does not store back the same", stored.size());
    }
    orvia::fuzz::Note("read: %d top nodes, %zu stored bytes", scene->Root().GetChildCount(), stored.size());
    return 0;
}
