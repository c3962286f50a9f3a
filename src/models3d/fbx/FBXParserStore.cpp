// The FBX scene of a message: stored behind the message body as a named
// record of our scene form, zlib-compressed; restored, bound to the nodes
// by their labels, completed with the takes the nodes lack, and given the
// message's own "Default" keys.

#include "models3d/fbx/FBXParser.h"

#include "models3d/fbx/FbxNodeBinding.h"
#include "models3d/fbx/FbxSceneRecord.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/SerializedRecord.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace {

using namespace orvia::fbx;

const QString kGuidProperty = QStringLiteral("FBXSceneGUID");
const QString kBytesProperty = QStringLiteral("FBXSceneBytes");
constexpr const char* kDefaultTake = "Default";
constexpr uint32_t kHintTakesAdded = 22;

QString SceneGuid(CSceneGraph* scene)
{
    CPrimitive* light = scene ? scene->GetGlobalLight() : nullptr;
    orvia::Variant value;
    if (!light || !light->GetInternalProperty(kGuidProperty, &value, 0)) {
        return {};
    }
    return value.String();
}

// Every node of the scene, in the scene's order.
template <class Visit>
void ForEachNode(CSceneGraph* scene, Visit visit)
{
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        visit(node);
    }
}

// Each transformation of the node once, in the node's order.
template <class Visit>
void ForEachTransformation(CNode* node, Visit visit)
{
    std::vector<CTransformation*> done;
    QString name;
    const int32_t count = node->GetTransformationCount();
    for (int32_t i = 0; i < count && node->GetNextTransformation(name); ++i) {
        CTransformation* transformation = node->FindTransformation(name);
        if (!transformation || std::find(done.begin(), done.end(), transformation) != done.end()) {
            break;
        }
        done.push_back(transformation);
        visit(transformation);
    }
}

// Writes every key of the transformation into the binding's curves.
void WriteKeysThrough(CTransformation* transformation, IImportedAnimation& binding)
{
    for (const int32_t id : transformation->GetTrackIds()) {
        double value = 0.0;
        for (int32_t frame = transformation->GetNextKeyFrame(id, -1, &value); frame >= 0;
             frame = transformation->GetNextKeyFrame(id, frame, &value)) {
            binding.WriteKey(id, frame, value, true);
        }
    }
}

class ThreadLogTimer
{
public:
    ThreadLogTimer()
    {
        m_timer.Start();
        m_previous = CLogger::SetThreadTimer(&m_timer);
    }
    ~ThreadLogTimer() { CLogger::SetThreadTimer(m_previous); }
    ThreadLogTimer(const ThreadLogTimer&) = delete;
    ThreadLogTimer& operator=(const ThreadLogTimer&) = delete;

private:
    CPrecisionTimer m_timer;
    CPrecisionTimer* m_previous = nullptr;
};

} // namespace

void CFBXParser::StoreScenes(CArchive& ar, CSceneGraph* scene)
{
    const std::shared_ptr<FbxScene> fbx = SceneOf(scene);
    const QString guid = SceneGuid(scene);
    if (!fbx || guid.isEmpty()) {
        return;
    }
    // Each bound FBX node plays the take of its node's active transformation.
    ForEachNode(scene, [](CNode* node) {
        if (FbxNode* external = ExternalNode(node)) {
            external->SetCurrentTakeNode(node->GetTransformationName().toStdString());
        }
    });
    const std::vector<uint8_t> bytes = FbxSceneRecord::Write(*fbx);
    std::vector<uint8_t> compressed;
    if (static_cast<int64_t>(bytes.size()) > kMaxSceneBytes || !FbxSceneRecord::Compress(bytes, compressed)) {
        CLogger::Instance().Log(7, "Main", "The FBX scene %s (%zu bytes) is not stored with the message\n",
                                guid.toUtf8().constData(), bytes.size());
        return;
    }
    scene->GetGlobalLight()->SetInternalProperty(kBytesProperty,
                                                 orvia::Variant::FromI4(static_cast<int32_t>(bytes.size())), 0);
    if (!orvia::WriteSerializedRecord(ar, guid, compressed.data(), compressed.size())) {
        CLogger::Instance().Log(7, "Main", "The FBX scene %s is not stored with the message\n",
                                guid.toUtf8().constData());
    }
}

void CFBXParser::LoadScenes(CArchive& ar, CSceneGraph* scene)
{
    const QString guid = SceneGuid(scene);
    if (guid.isEmpty()) {
        return;
    }
    ThreadLogTimer timer;
    const auto record = orvia::FindSerializedRecord(ar, guid);
    if (!record) {
        return;
    }
    CLogger::Instance().LogTimed("FBX", "Retrieved serialized FBX scene %s, %d compressed bytes\n",
                                 guid.toUtf8().constData(), static_cast<int>(record->size()));
    orvia::Variant size;
    if (!scene->GetGlobalLight()->GetInternalProperty(kBytesProperty, &size, 0)) {
        return;
    }
    const int64_t expected = size.Int64();
    std::vector<uint8_t> bytes;
    if (expected <= 0 || expected > kMaxSceneBytes || !FbxSceneRecord::Uncompress(*record, static_cast<uint64_t>(expected), bytes)) {
        CLogger::Instance().Log(7, "Main", "FBX scene import from %s failed\n", guid.toUtf8().constData());
        return;
    }
    CLogger::Instance().LogTimed("FBX", "Uncompressed FBX data to %d bytes\n", static_cast<int>(bytes.size()));
    std::shared_ptr<FbxScene> fbx;
    try {
        fbx = FbxSceneRecord::Read(bytes);
    } catch (const CArchiveException&) {
        // Another program's FBX text, or a damaged record: the message
        // keeps its keys and loses the binding.
        CLogger::Instance().Log(7, "Main", "FBX scene import from %s failed\n", guid.toUtf8().constData());
        return;
    }
    CLogger::Instance().LogTimed("FBX", "Imported FBX scene from %s\n", guid.toUtf8().constData());
    scene->SetImportedScene(fbx);
    fbx->SetImportInProgress(true);
    BindSceneNodes(fbx->Root(), scene, fbx);
    if (AddMissingTakes(scene, *fbx)) {
        if (auto* host = orvia::Service<orvia::IFbxImportHost>()) {
            orvia::IFbxImportHost::Options options;
            options.takes = fbx->GetTakeNames();
            options.activateOnPlayTake = options.takes.size() >= 2 ? options.takes[1]
                                         : options.takes.empty()   ? std::string(kDefaultTake)
                                                                   : options.takes[0];
            host->ShowOptions(options);
            scene->SetStoredTransformName(QString::fromStdString(options.activateOnPlayTake));
            host->UpdateAllViews(kHintTakesAdded, nullptr);
        }
    }
    fbx->SetImportInProgress(false);
    fbx->SetCurrentTake(kDefaultTake);
    SyncDefaultKeys(fbx->Root(), scene);
    CLogger::Instance().LogTimed("FBX", "Parsed FBX scene from %s\n", guid.toUtf8().constData());
}

CNode* CFBXParser::FindBoundNode(const FbxNode& node, CSceneGraph* scene)
{
    std::string label;
    if (node.FindProperty("GUID", &label)) {
        if (CNode* found = scene->FindNodeByLabel(label)) {
            return found;
        }
    }
    return node.GetName().empty() ? nullptr : scene->FindNode(node.GetName(), nullptr);
}

void CFBXParser::BindSceneNodes(FbxNode& node, CSceneGraph* scene, const std::shared_ptr<FbxScene>& fbx)
{
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        BindSceneNodes(*node.GetChild(i), scene, fbx);
    }
    if (!node.GetParent()) {
        return;
    }
    if (CNode* bound = FindBoundNode(node, scene)) {
        BindExternalNode(bound, fbx, &node);
    }
}

bool CFBXParser::AddMissingTakes(CSceneGraph* scene, FbxScene& fbx)
{
    bool added = false;
    ForEachNode(scene, [&](CNode* node) {
        FbxNode* external = ExternalNode(node);
        if (!external) {
            return;
        }
        for (int32_t k = 0; k < external->GetTakeNodeCount(); ++k) {
            const QString name = QString::fromStdString(external->GetTakeNode(k)->name);
            if (node->FindTransformation(name)) {
                continue;
            }
            external->SetCurrentTakeNode(k);
            node->AddTransformation(name, false, nullptr, node->GetStartFrame());
            ReadTranslationKeys(fbx, *external, node);
            ReadRotationKeys(fbx, *external, node);
            ReadScalingKeys(fbx, *external, node);
            if (external->GetAttributeType() == AttributeType::Camera) {
                ReadCameraFieldOfViewKeys(fbx, *external, node);
                ReadCameraRollKeys(fbx, *external, node);
            }
            added = true;
        }
    });
    return added;
}

void CFBXParser::SyncDefaultKeys(FbxNode& node, CSceneGraph* scene)
{
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        SyncDefaultKeys(*node.GetChild(i), scene);
    }
    if (!node.GetParent()) {
        return;
    }
    CNode* bound = FindBoundNode(node, scene);
    // The message's "Default" keys go into the FBX node's "Default" take.
    node.AddTakeNode(kDefaultTake);
    node.SetCurrentTakeNode(std::string(kDefaultTake));
    CTransformation* transformation = bound ? bound->FindTransformation(QString::fromLatin1(kDefaultTake)) : nullptr;
    const auto binding = transformation ? transformation->GetImportedAnimation() : nullptr;
    if (binding) {
        WriteKeysThrough(transformation, *binding);
    }
}

FbxNode* CFBXParser::EnsureExternalNode(CNode* node)
{
    if (!node) {
        return nullptr;
    }
    FbxNode* external = ExternalNode(node);
    if (!external) {
        const std::shared_ptr<FbxScene> fbx = SceneOf(node->GetScene());
        if (!fbx) {
            return nullptr;
        }
        external = fbx->Root().AddChild(std::make_unique<FbxNode>(node->GetName()));
        BindExternalNode(node, fbx, external);
    }
    const CTransformation* active = node->GetActiveTransformation();
    const auto binding = active ? active->GetImportedAnimation() : nullptr;
    if (binding) {
        ForEachTransformation(node, [&binding](CTransformation* t) { WriteKeysThrough(t, *binding); });
    }
    return external;
}
