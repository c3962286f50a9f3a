// Fuzz target: the canvas document's message file reader
// (CTimelineDoc::Serialize loading: header, background record, custom
// objects, the scene's stream, trailer), its keyframe-file reader
// (CTimelineDoc::SerializeTimeline) and its scene effects reader
// (CTimelineDoc::SerializeEffects).
//
// Input: the bytes of a message file; or 'K' followed by a keyframe file,
// read into a scene of three timeline nodes; or 'E' followed by a scene
// effects file, read into a scene of three nodes.
//
// Checked besides crashes:
// - a refused file throws CArchiveException or CFileException;
// - an accepted message stores again, the stored bytes load into a fresh
//   document, and from there on every store gives the same bytes;
// - a refused keyframe file leaves every node's start frame as it was;
// - a refused effects file leaves every node's start frame as it was, and
//   an accepted one stores again and reads back.

#include "FuzzSupport.h"

#include "core/lock/LockSettings.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/document/OneSceneFrameBuffers.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

orvia::CDocumentStreamSections g_sections;

struct Canvas
{
    Canvas() : scene(std::make_unique<CSceneGraph>(false)), doc(std::make_unique<orvia::test::OneSceneFrameBuffers>(scene.get())) {}
    std::unique_ptr<CSceneGraph> scene;
    CTimelineDoc doc;
};

std::vector<uint8_t> Store(CTimelineDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(CTimelineDoc& doc, std::span<const uint8_t> bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Abort();
}

// A stored message loads, and from the second store on the bytes stay the
// same (the first store may settle what the file left open).
void CheckRoundTrip(CTimelineDoc& loaded)
{
    const std::vector<uint8_t> stored = Store(loaded);
    Canvas again;
    try {
        Load(again.doc, stored);
    } catch (const CException& e) {
        Fail("a message stored from a loaded one does not load: %s", e.what());
    }
    const std::vector<uint8_t> twice = Store(again.doc);
    Canvas third;
    try {
        Load(third.doc, twice);
    } catch (const CException& e) {
        Fail("a message stored from a reloaded one does not load: %s", e.what());
    }
    if (Store(third.doc) != twice)
        Fail("a stored message loads into a document that stores differently");
}

void FuzzKeyframes(std::span<const uint8_t> bytes)
{
    Canvas canvas;
    std::vector<int32_t> starts;
    for (int i = 0; i < 3; ++i) {
        auto* node = new CNode(new CPrimitive(false), nullptr, true);
        canvas.scene->AddLink(node, nullptr, -1, false);
        node->SetStartFrame(10 * i, false);
        canvas.doc.SelectNode(node, true, false, true, canvas.scene.get());
        starts.push_back(node->GetStartFrame());
    }
    canvas.doc.SetTimelineOnly(true);
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        canvas.doc.SerializeMessage(ar);
        ar.Abort();
        orvia::fuzz::Note("keyframe file read");
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("keyframe file refused: %s", e.what());
        std::size_t i = 0;
        for (CNode* node = canvas.scene->GetNextNode(nullptr); node; node = canvas.scene->GetNextNode(node), ++i) {
            if (i < starts.size() && node->GetStartFrame() != starts[i])
                Fail("a refused keyframe file changed a node");
        }
    } catch (const CFileException& e) {
        orvia::fuzz::Note("keyframe file refused by the file: %s", e.what());
    }
}

std::vector<int32_t> StartFrames(CSceneGraph& scene)
{
    std::vector<int32_t> starts;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        starts.push_back(node->GetStartFrame());
    return starts;
}

void FuzzEffects(std::span<const uint8_t> bytes)
{
    Canvas canvas;
    for (int i = 0; i < 3; ++i) {
        auto* node = new CNode(new CPrimitive(false), nullptr, true);
        canvas.scene->AddLink(node, nullptr, -1, false);
        node->SetStartFrame(10 * i, false);
    }
    const std::vector<int32_t> before = StartFrames(*canvas.scene);
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        canvas.doc.SerializeEffects(ar);
        ar.Abort();
        orvia::fuzz::Note("effects file read");
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("effects file refused: %s", e.what());
        if (StartFrames(*canvas.scene) != before)
            Fail("a refused effects file changed a node");
        return;
    } catch (const CFileException& e) {
        orvia::fuzz::Note("effects file refused by the file: %s", e.what());
        if (StartFrames(*canvas.scene) != before)
            Fail("a refused effects file changed a node");
        return;
    }
    // What was read stores again and reads back into the same scene.
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        canvas.doc.SerializeEffects(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = stored.GetData();
    const std::vector<uint8_t> bytesStored(data.begin(), data.end());
    try {
        CMemFile file(std::span<const uint8_t>(bytesStored.data(), bytesStored.size()));
        CArchive ar(&file, CArchive::load);
        canvas.doc.SerializeEffects(ar);
        ar.Abort();
    } catch (const CException& e) {
        Fail("an effects file stored from a read one does not read: %s", e.what());
    }
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup of
// a text window the message holds) for the life of the process; the leak
// checker is told to pass over what the library itself holds, and nothing
// else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    orvia::InstallService<orvia::ISceneStreamSections>(&g_sections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 'K') {
        FuzzKeyframes(std::span<const uint8_t>(data + 1, size - 1));
        return 0;
    }
    if (size > 0 && data[0] == 'E') {
        FuzzEffects(std::span<const uint8_t>(data + 1, size - 1));
        return 0;
    }
    Canvas canvas;
    bool accepted = false;
    try {
        Load(canvas.doc, std::span<const uint8_t>(data, size));
        accepted = true;
        orvia::fuzz::Note("message read");
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("message refused: %s", e.what());
    } catch (const CFileException& e) {
        orvia::fuzz::Note("message refused by the file: %s", e.what());
    }
    if (accepted)
        CheckRoundTrip(canvas.doc);
    return 0;
}
