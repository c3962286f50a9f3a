// The scene effects file (".efx"): the timing and animation of every node of
// the current scene, applied to the nodes of another scene in the same
// order (docs/formats/keyframe-file.md).

#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/ports/DocumentView.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/registry/AtomicFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEffectsFileVersion = 1;
constexpr int32_t kTextWindowType = 11;
constexpr int32_t kAnimatedElementType = 17;
// Transformation records of one node beyond this are refused as damaged.
constexpr int kMaxTransformations = 4096;

// One node's record, read completely before anything is applied.
struct EffectsRecord
{
    int32_t type = 0;
    int32_t start = 0;
    std::vector<std::unique_ptr<CTransformation>> transformations;
};

std::vector<CNode*> SceneNodes(CSceneGraph& scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr))
        nodes.push_back(node);
    return nodes;
}

int32_t TypeOf(const CNode* node)
{
    const CPrimitive* primitive = node->GetPrimitive();
    return primitive ? primitive->GetTypeId() : 0;
}

} // namespace

// Every node's type, start frame and active transformation (".efx",
// version 1; newer versions are refused). Read completely before any
// node changes; the records apply to the scene's nodes in order.
void CTimelineDoc::SerializeEffects(CArchive& ar)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("there is no scene for the effects file"));
    if (orvia::IDocumentView* view = GetMfcglView())
        view->MakeContextCurrent();
    const std::vector<CNode*> nodes = SceneNodes(*scene);
    if (ar.IsStoring()) {
        // The frames of the save's range only, counted from its start.
        const CTransformation::FrameRange range{GetFirstFrame(), GetLastSavedFrame()};
        ar << kEffectsFileVersion << static_cast<uint32_t>(nodes.size());
        for (CNode* node : nodes) {
            const CPrimitive* primitive = node->GetPrimitive();
            const int32_t type = primitive ? primitive->GetTypeId() : 0;
            const int32_t start = node->GetStartFrame();
            ar << type << (GetFirstFrame() >= 0 ? std::max(0, start - GetFirstFrame()) : start);
            node->SerializeTransformations(ar, range, false);
            if (type == kTextWindowType)
                ar << int32_t{0}; // embedded nodes follow as records of their own
        }
        return;
    }
    uint32_t version = 0;
    uint32_t count = 0;
    ar >> version >> count;
    if (version > kEffectsFileVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("effects file version %1 is newer than this program reads").arg(version));
    // Records and nodes are paired in order. Animated elements (the
    // characters a text object animates on nodes of their own) exist only
    // where that text is animated: a node of one missing from the file is
    // passed over and keeps its animation; a record of one the scene does
    // not hold is read and dropped. So the records after them still reach
    // the nodes they were written from, and no node is lost.
    std::vector<std::pair<CNode*, EffectsRecord>> records;
    std::size_t next = 0;
    for (uint32_t read = 0; read < count && next < nodes.size(); ++read) {
        EffectsRecord record;
        ar >> record.type >> record.start;
        const bool animatedRecord = record.type == kAnimatedElementType;
        while (next < nodes.size() && !animatedRecord && TypeOf(nodes[next]) == kAnimatedElementType)
            ++next;
        CNode* target = nullptr;
        if (next < nodes.size() && (!animatedRecord || TypeOf(nodes[next]) == kAnimatedElementType))
            target = nodes[next++];
        bool another = true;
        for (int n = 0; another; ++n) {
            if (n >= kMaxTransformations)
                throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                        QStringLiteral("too many transformations in one effects record"));
            CTransformation* active = target ? target->GetTransformation() : nullptr;
            auto transformation = active ? std::make_unique<CTransformation>(*active) : std::make_unique<CTransformation>();
            another = transformation->Serialize(ar);
            record.transformations.push_back(std::move(transformation));
        }
        if (record.type == kTextWindowType) {
            int32_t embeds = 0;
            ar >> embeds;
        }
        if (target)
            records.emplace_back(target, std::move(record));
        else
            CLogger::Instance().Log(3, "Main", "Effects record %u of an animated element has no node: dropped", read);
    }
    for (auto& [node, record] : records) {
        if (!record.transformations.empty())
            delete node->ReplaceActiveTransformation(record.transformations.front().release(), false);
        node->SetStartFrame(record.start, false);
        node->InvalidateStateCaches();
        UpdateAllViews(nullptr, orvia::hint::kTransformChanged, node);
    }
    // The canvas draws the new timing, and the animation's length is taken anew.
    if (orvia::IDocumentView* view = GetMfcglView())
        view->OnUpdate(nullptr, orvia::hint::kRefresh, scene);
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, 0, true, nullptr);
}

bool CTimelineDoc::EffectsFile(const QString& path, bool load)
{
    if (path.isEmpty())
        return false;
    try {
        if (load) {
            CFile file(path, CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            ar.m_strFileName = path;
            SerializeEffects(ar);
            ar.Close();
            return true;
        }
        // Written whole into memory, then over the old file in one step: a
        // write that fails leaves the previous file as it was.
        CMemFile memory;
        CArchive ar(&memory, CArchive::store);
        ar.m_strFileName = path;
        SerializeEffects(ar);
        ar.Close();
        const auto data = memory.GetData();
        std::string error;
        if (!orvia::AtomicFile::Write(path.toStdString(),
                                      std::string(reinterpret_cast<const char*>(data.data()), data.size()), &error)) {
            CLogger::Instance().Log(7, "Main", "Cannot write %s: %s", path.toUtf8().constData(), error.c_str());
            throw CFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::accessDenied, errno, path);
        }
        return true;
    } catch (const CException& error) {
        ReportLoadError(path, &error, !load);
        return false;
    }
}
