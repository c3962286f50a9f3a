// Fuzz target: the legacy FBX animation block of an old transformation, as
// the transformation's read hands the archive to it.
//
// Input: the block's bytes, read from a loading archive.
//
// Checked besides crashes, hangs and over-allocation:
// - a block either reads or raises the archive exception;
// - what it read stays where it was read from (every take holds curves
//   whose keys are in time order).

#include "FuzzSupport.h"

#include "models3d/fbx/FBXParser.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

using orvia::fuzz::Fail;
using namespace orvia::fbx;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FbxNode node;
    try {
        CMemFile file(std::span<const uint8_t>(data, size));
        CArchive ar(&file, CArchive::load);
        CFBXParser::SerializeLegacyAnimation(node, ar);
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("refused: cause %d", e.m_cause);
        return 0;
    }
    for (const FbxTakeNode& take : node.Takes()) {
        for (const auto& [name, curve] : take.curves) {
            for (int32_t k = 1; k < curve.KeyCount(); ++k) {
                if (curve.KeyAt(k - 1).time >= curve.KeyAt(k).time) {
                    Fail("curve %s of take %s holds keys out of order", name.c_str(), take.name.c_str());
                }
            }
        }
    }
    orvia::fuzz::Note("read: %d takes", node.GetTakeNodeCount());
    return 0;
}
