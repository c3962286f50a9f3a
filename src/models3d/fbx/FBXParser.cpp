#include "models3d/fbx/FBXParser.h"

#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/fbx/FbxLightColor.h"
#include "models3d/fbx/FbxNodeBinding.h"
#include "models3d/fbx/FbxTime.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

#include <QUuid>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace orvia::fbx;

constexpr const char* kLogName = "FBX_PARSER_LOG.txt";
constexpr const char* kDefaultTake = "Default";
constexpr int32_t kMinimumGroupEnd = 90;
// Document hints of the import.
constexpr uint32_t kHintFullRefresh = 0;
constexpr uint32_t kHintLightLinked = 4;
constexpr uint32_t kHintNodeChanged = 13;

void Prompt(const QString& text, uint32_t type)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(text, type));
}

// The timer the import's timed lines count from, the thread's earlier one
// given back at the end.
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

CLightPrimitive* LightOf(CNode* node)
{
    return node ? dynamic_cast<CLightPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

CFBXParser::CFBXParser(const std::string& fileName) : m_fileName(fileName) {}

CFBXParser::~CFBXParser()
{
    CloseLog();
}

std::shared_ptr<FbxScene> CFBXParser::CreateSdkScene()
{
    return std::make_shared<FbxScene>();
}

// ---------------------------------------------------------------------------
// The log file: in the user's own folder, made afresh (never through a link
// or over a file another user put there), readable by the user alone.

void CFBXParser::OpenLog()
{
    const std::string folder = m_host->GetLogFolder();
    if (folder.empty()) {
        return;
    }
    ::mkdir(folder.c_str(), 0700);
    std::string path = folder;
    if (path.back() != '/') {
        path += '/';
    }
    path += kLogName;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid()) {
        ::unlink(path.c_str());
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        CLogger::Instance().Log(7, "FBX", "The FBX import log %s cannot be made: %s\n", path.c_str(),
                                std::strerror(errno));
        return;
    }
    m_logFile = ::fdopen(fd, "w");
    if (!m_logFile) {
        ::close(fd);
        return;
    }
    m_logPath = path;
    WriteLog("LOG FILE FOR %s\n\n\n", m_fileName.c_str());
}

void CFBXParser::WriteLog(const char* format, ...)
{
    if (!m_logFile) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(m_logFile, format, args);
    va_end(args);
}

void CFBXParser::CloseLog()
{
    if (m_logFile) {
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
}

// ---------------------------------------------------------------------------
// The import

void CFBXParser::Import()
{
    m_host = orvia::Service<orvia::IFbxImportHost>();
    m_scene = m_host ? m_host->GetTargetScene() : nullptr;
    if (!m_scene) {
        return;
    }
    m_errorCount = 0;
    m_warningCount = 0;
    OpenLog();
    ThreadLogTimer timer;
    m_fbxScene = CreateSdkScene();
    if (!m_fbxScene) {
        Prompt(QStringLiteral("Unable to create the FBX SDK manager.\n"), orvia::MB_OK | orvia::MB_ICONSTOP);
        WriteLog("ERROR: NULL SDK Manager\n");
        CloseLog();
        return;
    }
    // The canvas scene keeps the new FBX scene; an earlier import's goes
    // when no node is bound to it any more.
    m_scene->SetImportedScene(m_fbxScene);
    m_fbxScene->SetImportInProgress(true);
    if (CLightPrimitive* light = LightOf(m_scene->FindNode("Light 1", nullptr))) {
        light->SetOn(false);
    }
    if (!InitializeImporter(*m_fbxScene)) {
        ++m_errorCount;
        WriteLog("ERROR: The importer failed to import the scene.\n");
    }
    CLogger::Instance().LogTimed("FBX", "Imported FBX scene from %s\n", m_fileName.c_str());
    m_fbxScene->ConvertAxisSystem(kSystemAxes);
    m_fbxScene->ConvertUnit();

    // Takes: each a transform name of the scene; take 1 plays when there
    // are two or more.
    const std::vector<std::string>& takes = m_fbxScene->GetTakeNames();
    for (const std::string& take : takes) {
        m_scene->GetTransformEvent(QString::fromStdString(take), true, false);
    }
    std::string activate = kDefaultTake;
    if (takes.size() >= 2) {
        activate = takes[1];
    } else if (takes.size() == 1) {
        activate = takes[0];
    }
    orvia::IFbxImportHost::Options options;
    options.fbxRate = m_fbxScene->GetFrameRate();
    options.canvasRate = CanvasRate(options.fbxRate);
    options.takes = takes;
    options.activateOnPlayTake = activate;
    m_host->ShowOptions(options);
    if (options.scaleToCanvasRate && options.fbxRate > 0.0 && options.canvasRate != options.fbxRate) {
        ScaleTakeTimes(*m_fbxScene, m_fbxScene->Root(), options.canvasRate / options.fbxRate);
    }
    m_scene->SetStoredTransformName(QString::fromStdString(options.activateOnPlayTake));

    ParseScene();
    LinkParents(m_fbxScene->Root());
    CLogger::Instance().LogTimed("FBX", "Parsed FBX scene from %s\n", m_fileName.c_str());
    m_host->UpdateAllViews(kHintFullRefresh, nullptr);

    if (m_logFile) {
        WriteLog("Errors: %d \n Warnings: %d\n", m_errorCount, m_warningCount);
        CloseLog();
    }
    if (m_errorCount > 0 || m_warningCount > 0) {
        // The counts and the log's place go to the operator; without a log
        // file the message says where the program log is instead.
        const QString log = m_logPath.empty() ? QStringLiteral("(the program log)") : QString::fromStdString(m_logPath);
        Prompt(QStringLiteral("Orvia encountered problems while loading %1.\n\n Please refer to the file %2 for more "
                              "information")
                   .arg(QString::fromStdString(m_fileName), log),
               orvia::MB_OK | orvia::MB_ICONEXCLAMATION);
    }
    m_importerDone = true;

    if (CPrimitive* global = m_scene->GetGlobalLight()) {
        global->SetInternalProperty(QStringLiteral("FBXSceneGUID"),
                                    orvia::Variant::FromString(QUuid::createUuid().toString(QUuid::WithBraces)), 0);
        global->SetInternalProperty(QStringLiteral("FBXFilename"),
                                    orvia::Variant::FromString(QString::fromStdString(m_fileName)), 0);
    }
    m_scene->ActivateTransform(QString::fromStdString(activate), CSceneGraph::kRefreshViews);
    m_fbxScene->SetCurrentTake(activate);
    m_fbxScene->SetImportInProgress(false);
    CLogger::Instance().LogTimed("FBX", "Finished import of FBX scene from %s\n", m_fileName.c_str());
}

bool CFBXParser::InitializeImporter(FbxScene& scene)
{
    std::string bytes;
    if (!orvia::ReadModelFileBytes(QString::fromStdString(m_fileName), &bytes)) {
        WriteLog("ERROR: Initialization of FBX Importer failed. Code: %s\n", "the file cannot be read");
        CLogger::Instance().Log(7, "FBX", "The FBX file %s cannot be read\n", m_fileName.c_str());
        ++m_errorCount;
        return false;
    }
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!FbxAssimpReader::Read(std::span<const uint8_t>(data, bytes.size()), scene, error)) {
        WriteLog("ERROR: Initialization of FBX Importer failed. Code: %s\n", error.c_str());
        CLogger::Instance().Log(7, "FBX", "FBX import of %s failed: %s\n", m_fileName.c_str(), error.c_str());
        ++m_errorCount;
        return false;
    }
    return true;
}

double CFBXParser::CanvasRate(double fbxRate) const
{
    const double rate = m_host ? m_host->GetCanvasRate(m_scene) : 0.0;
    return rate > 0.0 ? rate : fbxRate;
}

void CFBXParser::ParseScene()
{
    FbxNode& root = m_fbxScene->Root();
    for (int32_t i = 0; i < root.GetChildCount(); ++i) {
        ParseNode(*root.GetChild(i));
    }
    CNode* global = m_scene->FindNode("Global Light", nullptr);
    if (m_fbxScene->GetAmbientColor() && global) {
        const uint32_t packed = PackColor(*m_fbxScene->GetAmbientColor());
        m_scene->ActivateTransform(QString::fromLatin1(kDefaultTake), CSceneGraph::kRefreshViews);
        global->SetKeyFrame(orvia::attr::RGBADiffuse, 0, static_cast<double>(packed), -1, 1, nullptr, false);
    }
}

CNode* CFBXParser::ParseNode(FbxNode& node)
{
    if (!m_scene || !m_host) {
        return nullptr;
    }
    CNode* made = nullptr;
    switch (node.GetAttributeType()) {
    case AttributeType::Null:
    case AttributeType::Unknown:
        if (node.GetChildCount() > 0) {
            made = ParseGroup(node);
        }
        break;
    case AttributeType::Mesh: made = ParseMesh(node); break;
    case AttributeType::Camera: made = ParseCamera(node); break;
    case AttributeType::Light: made = ParseLight(node); break;
    default: break;
    }
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        ParseNode(*node.GetChild(i));
    }
    return made;
}

CNode* CFBXParser::ParseGroup(FbxNode& node)
{
    int32_t start = 0;
    int32_t end = kMinimumGroupEnd;
    const double rate = m_fbxScene->GetFrameRate();
    if (const FbxTakeNode* take = node.GetTakeNode(0)) {
        start = FrameFromTime(take->start, rate);
        end = std::max(FrameFromTime(take->stop, rate), kMinimumGroupEnd);
    }
    CNode* created = m_host->CreateNode(new CPrimitive(false), node.GetName(), start, end);
    if (!created) {
        return nullptr;
    }
    created->SetActiveTransformation(QString::fromLatin1(kDefaultTake));
    BindExternalNode(created, m_fbxScene, &node);
    ReadTakes(*m_fbxScene, node, created, TakeRules{});
    return created;
}

CNode* CFBXParser::ParseMesh(FbxNode& node)
{
    auto model = std::make_unique<orvia::MeshModel>();
    model->indexBase = 0;
    ReadMeshGeometry(node, *model);
    const std::array<double, 3>& color = node.AttributeColor();
    const float defaultColor[4] = {static_cast<float>(color[0]), static_cast<float>(color[1]),
                                   static_cast<float>(color[2]), 1.0f};
    ReadMeshMaterials(node, *model, defaultColor);
    ReadMeshTextures(node, *model);
    auto* primitive = new C3DStudioPrimitive();
    primitive->AttachModel(std::move(model));
    primitive->FinishLoad();
    CNode* created = m_host->CreateNode(primitive, node.GetName(), -1, -1);
    if (!created) {
        return nullptr;
    }
    created->SetActiveTransformation(QString::fromLatin1(kDefaultTake));
    BindExternalNode(created, m_fbxScene, &node);
    TakeRules rules;
    rules.restTransform = true;
    ReadTakes(*m_fbxScene, node, created, rules);
    return created;
}

CNode* CFBXParser::ParseCamera(FbxNode& node)
{
    CNode* cameraNode = m_scene->GetReferenceNode();
    auto* camera = cameraNode ? dynamic_cast<CCameraPrimitive*>(cameraNode->GetPrimitive()) : nullptr;
    if (!camera) {
        return nullptr;
    }
    cameraNode->SetActiveTransformation(QString::fromLatin1(kDefaultTake));
    BindExternalNode(cameraNode, m_fbxScene, &node);
    cameraNode->SetNameA(node.GetName());
    m_host->UpdateAllViews(kHintNodeChanged, cameraNode);
    const FbxCameraData& data = node.Camera();
    const double aspect = data.filmHeight > 0.0 ? data.filmWidth / data.filmHeight : 1.0;
    TakeRules rules;
    rules.rotationAndScaling = false;
    rules.camera = true;
    rules.scaleKeys = true;
    rules.onlyPositiveEnd = true;
    ReadTakes(*m_fbxScene, node, cameraNode, rules);
    camera->SetNearPlane(static_cast<float>(data.nearPlane));
    camera->SetFarPlane(static_cast<float>(data.farPlane));
    camera->SetAspect(static_cast<float>(aspect));
    if (!data.targetName.empty()) {
        if (FbxNode* target = m_fbxScene->Root().FindByName(data.targetName)) {
            camera->SetTargetMode(1);
            camera->SetTargetName(target->GetName());
            ParseCameraTarget(*target, cameraNode, camera);
        }
    }
    return cameraNode;
}

CNode* CFBXParser::ParseCameraTarget(FbxNode& target, CNode* cameraNode, CPrimitive* camera)
{
    CNode* created = m_host->CreateNode(new CCameraTarget(camera), target.GetName(), cameraNode->GetStartFrame(),
                                        cameraNode->GetEndFrame());
    if (!created) {
        return nullptr;
    }
    created->SetActiveTransformation(QString::fromLatin1(kDefaultTake));
    BindExternalNode(created, m_fbxScene, &target);
    TakeRules rules;
    rules.rotationAndScaling = false;
    rules.scaleKeys = true;
    ReadTakes(*m_fbxScene, target, created, rules);
    return created;
}

CNode* CFBXParser::ParseLight(FbxNode& node)
{
    CNode* lightNode = m_lightCount == 0 ? m_scene->FindNode("Light 1", nullptr)
                                         : m_scene->GetOrCreateLight(static_cast<uint32_t>(m_lightCount + 1));
    CLightPrimitive* light = LightOf(lightNode);
    if (!light) {
        return nullptr;
    }
    light->SetOn(true);
    ++m_lightCount;
    if (!m_scene->ContainsNode(lightNode) && m_scene->AddLink(lightNode, nullptr, -1, true) < 0) {
        return nullptr;
    }
    m_host->UpdateAllViews(kHintLightLinked, lightNode);
    BindExternalNode(lightNode, m_fbxScene, &node);
    lightNode->SetNameA(node.GetName());
    const FbxLightData& data = node.Light();
    TakeRules rules;
    rules.rotationAndScaling = false;
    rules.onlyPositiveEnd = true;
    rules.lightColor = true;
    rules.color = LightColor(data.color, data.intensity);
    ReadTakes(*m_fbxScene, node, lightNode, rules);
    m_host->UpdateAllViews(kHintNodeChanged, lightNode);
    return lightNode;
}

void CFBXParser::LinkParents(FbxNode& node)
{
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        LinkParents(*node.GetChild(i));
    }
    FbxNode* parent = node.GetParent();
    if (!parent || !parent->GetParent()) {
        return;
    }
    std::string parentLabel;
    std::string label;
    if (!parent->FindProperty("GUID", &parentLabel) || !node.FindProperty("GUID", &label)) {
        return;
    }
    CNode* parentNode = m_scene->FindNodeByLabel(parentLabel);
    CNode* child = m_scene->FindNodeByLabel(label);
    if (parentNode && child && parentNode != child) {
        m_host->LinkNodes(parentNode, child, m_scene);
    }
}

// ---------------------------------------------------------------------------
// The binding

std::shared_ptr<FbxScene> CFBXParser::SceneOf(const CSceneGraph* scene)
{
    return scene ? std::dynamic_pointer_cast<FbxScene>(scene->GetImportedScene()) : nullptr;
}

void CFBXParser::BindExternalNode(CNode* node, const std::shared_ptr<FbxScene>& scene, FbxNode* fbxNode)
{
    if (!node || !fbxNode || !scene) {
        return;
    }
    std::string label = node->GetLabel();
    if (label.empty()) {
        label = QUuid::createUuid().toString(QUuid::WithBraces).toStdString();
        node->SetLabel(label);
    }
    fbxNode->SetProperty("GUID", label);
    const auto binding = std::make_shared<FbxNodeBinding>(scene, fbxNode);
    QString name;
    const int32_t count = node->GetTransformationCount();
    for (int32_t i = 0; i < count && node->GetNextTransformation(name); ++i) {
        if (CTransformation* transformation = node->FindTransformation(name)) {
            transformation->SetImportedAnimation(binding);
        }
    }
}

FbxNode* CFBXParser::ExternalNode(const CNode* node)
{
    const CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    const auto binding = active ? std::dynamic_pointer_cast<FbxNodeBinding>(active->GetImportedAnimation()) : nullptr;
    return binding ? binding->GetNode() : nullptr;
}
