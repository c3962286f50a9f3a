// Fuzz target: transformation records (CTransformation::Serialize loading), as
// a node stream holds them: one record after another while each says that
// another follows.
//
// Input: the archive bytes of the records. Records of version 7 carry the
// legacy FBX animation block, which the FBX layer's reader steps over for
// the canvas scene of a host that always has one.
//
// Each record is read into a copy of the transformation read before it (the
// first into an empty one). Checked besides crashes:
// - a refused record throws CArchiveException endOfFile, badSchema,
//   genericException or (a legacy block the FBX layer refuses) badClass, and
//   leaves the transformation as it was (its stored
//   form is unchanged);
// - an accepted record stores, and the stored bytes load again into an equal
//   transformation (storing that gives the same bytes);
// - the loaded transformation evaluates at its first, middle and last frames
//   and just outside them.

#include "FuzzSupport.h"

#include "models3d/fbx/FbxLegacyAnimationReader.h"
#include "models3d/ports/FbxImportHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// A node with more transformations than this is not worth the time here.
constexpr int kMaxRecords = 8;

// The canvas the legacy FBX block is read for: a scene, and nothing else.
class CanvasScene : public orvia::IFbxImportHost
{
public:
    CSceneGraph* GetTargetScene() override { return &m_scene; }
    CNode* CreateNode(CPrimitive*, const std::string&, int32_t, int32_t) override { return nullptr; }
    bool LinkNodes(CNode*, CNode*, CSceneGraph*) override { return false; }
    void UpdateAllViews(uint32_t, CNode*) override {}
    void ShowOptions(Options&) override {}
    std::string GetLogFolder() override { return {}; }
    double GetCanvasRate(CSceneGraph*) override { return 0.0; }

private:
    CSceneGraph m_scene{false};
};

orvia::fbx::FbxLegacyAnimationReader g_legacyFbx;

std::vector<uint8_t> Stored(const CTransformation& t)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CTransformationRecord::Store(t, ar, CTransformation::FrameRange(), false);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void CheckRoundTrip(const std::vector<uint8_t>& stored)
{
    CMemFile file{std::span<const uint8_t>(stored)};
    CTransformation copy;
    try {
        CArchive ar(&file, CArchive::load);
        if (copy.Serialize(ar)) {
            Fail("a stored record with no record after it reads as followed by another");
        }
    } catch (const CArchiveException& e) {
        Fail("a record stored from a loaded transformation does not load: %s", e.what());
    }
    if (Stored(copy) != stored) {
        Fail("a stored record loads into a transformation that stores differently");
    }
}

void Evaluate(const CTransformation& t)
{
    const int32_t last = t.GetLength() - 1;
    CTransformation::EvaluationOptions options;
    for (const bool quaternions : {false, true}) {
        options.useQuaternions = quaternions;
        for (const int32_t frame : {-1, 0, last / 2, last, last + 1}) {
            for (const int32_t field : {0, 1, 2}) {
                CAnimationState state;
                t.Evaluate(state, frame, field, options);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    static CanvasScene canvas;
    orvia::InstallService<orvia::IFbxImportHost>(&canvas);
    orvia::InstallService<orvia::ILegacyFbxAnimation>(&g_legacyFbx);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file{std::span<const uint8_t>(data, size)};
    CArchive ar(&file, CArchive::load);
    auto current = std::make_unique<CTransformation>();
    for (int record = 0; record < kMaxRecords; ++record) {
        auto next = std::make_unique<CTransformation>(*current);
        const std::vector<uint8_t> before = Stored(*next);
        bool another = false;
        try {
            another = next->Serialize(ar);
        } catch (const CArchiveException& e) {
            orvia::fuzz::Note("record %d refused: %s", record, e.what());
            if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badSchema
                && e.m_cause != CArchiveException::genericException && e.m_cause != CArchiveException::badClass) {
                Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
            }
            if (Stored(*next) != before) {
                Fail("a refused record changed the transformation it was read into");
            }
            break;
        }
        orvia::fuzz::Note("record %d read: \"%s\", %d frames, %zu tracks", record, qPrintable(next->GetName()),
                          next->GetLength(), next->GetTrackIds().size());
        CheckRoundTrip(Stored(*next));
        Evaluate(*next);
        current = std::move(next);
        if (!another) {
            break;
        }
    }
    ar.Abort();
    return 0;
}
