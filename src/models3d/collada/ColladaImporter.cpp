#include "models3d/collada/ColladaImporter.h"

#include "models3d/collada/ColladaImportSupport.h"
#include "models3d/collada/ColladaText.h"
#include "models3d/ports/ColladaCanvas.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>

using namespace orvia::collada;
namespace attr = orvia::attr;

namespace {

constexpr size_t kMaxListedWarnings = 10;
constexpr uint32_t kChildBoundsFlags = 0x200;
constexpr float kGroupDepth = -2.0f;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

CColladaImporter::CColladaImporter(const QString& path, orvia::IColladaCanvas* canvas) : m_canvas(canvas)
{
    if (!m_canvas)
        return;
    try {
        Run(path);
    } catch (const std::exception& error) {
        CLogger::Instance().Log(kFailureLevel, kLogChannel, "Import of \"%s\" stopped: %s", path.toUtf8().constData(),
                                error.what());
    }
    ReleaseDocument();
}

CColladaImporter::~CColladaImporter()
{
    ReleaseDocument();
}

CNode* CColladaImporter::FindNode(const std::string& name) const
{
    const auto found = m_nodesByName.find(name);
    return found == m_nodesByName.end() ? nullptr : found->second;
}

void CColladaImporter::Run(const QString& path)
{
    m_upAxis = kYUp;
    CLogger::Instance().Log(kFailureLevel, kLogChannel, "Starting import of \"%s\"", path.toUtf8().constData());
    LoadDocument(path);
    if (!m_document) {
        CLogger::Instance().Log(kFailureLevel, kLogChannel, "Could not import \"%s\"", path.toUtf8().constData());
        return;
    }
    m_unitScale = 1.0f;
    m_rescaleEnabled = true;
    ReadAuthoringTool();
    ReadUpAxis();
    ImportVisualScene();
    ReleaseDocument();
    m_imported = true;
    ShowWarnings();
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Completing import of \"%s\"", path.toUtf8().constData());
}

bool CColladaImporter::LoadDocument(const QString& path)
{
    m_filePath = path.toStdString();
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxFileBytes) {
        Warn("the file is larger than the import reads");
        return false;
    }
    std::string bytes;
    if (!orvia::ReadModelFileBytes(path, &bytes))
        return false;
    orvia::pel::CElement* document = nullptr;
    orvia::pel::XmlParseError error;
    const orvia::HRESULT hr = orvia::pel::ParseXmlBytes(bytes.data(), bytes.size(), &document, &error);
    if (orvia::Failed(hr) || !document) {
        CLogger::Instance().Log(kFailureLevel, kLogChannel, "\"%s\" is no readable XML: %s",
                                path.toUtf8().constData(), error.message.c_str());
        orvia::pel::SafeRelease(document);
        return false;
    }
    m_document = document;
    return true;
}

void CColladaImporter::ReleaseDocument()
{
    if (m_document) {
        m_document->Release();
        m_document = nullptr;
    }
}

CColladaImporter::Element* CColladaImporter::GetColladaElement() const
{
    return GetChildElement(m_document, "COLLADA");
}

CColladaImporter::Element* CColladaImporter::GetLibrary(const char* name) const
{
    return GetChildElement(GetColladaElement(), name);
}

void CColladaImporter::ReadAuthoringTool()
{
    Element* asset = GetChildElement(GetColladaElement(), "asset");
    const std::string tool =
        GetElementText(GetChildElement(GetChildElement(asset, "contributor"), "authoring_tool"));
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Authoring tool identified as \"%s\"", tool.c_str());
    if (StartsWith(tool, "Google SketchUp")) {
        m_authoringTool = kSketchUp;
        if (!StartsWith(tool, "Google SketchUp 8.0"))
            Message(QStringLiteral("This function supports Google SketchUp 8.0. Errors may occur during import."),
                    false);
    } else if (tool == "FBX COLLADA exporter") {
        m_authoringTool = kFbxExporter;
    } else if (StartsWith(tool, "Blender")) {
        m_authoringTool = kBlender;
        if (!StartsWith(tool, "Blender 2.63"))
            Message(QStringLiteral("This function supports Blender 2.63. Errors may occur during import."), false);
    } else if (StartsWith(tool, "CINEMA4D")) {
        m_authoringTool = kCinema4D;
        if (!StartsWith(tool, "CINEMA4D 11"))
            Message(QStringLiteral("This function supports CINEMA4D 11. Errors may occur during import."), false);
    } else {
        m_authoringTool = kOtherTool;
        Message(QStringLiteral("Authoring tool \"%1\" not recognized. Errors may occur during import.")
                    .arg(QString::fromStdString(tool)),
                true);
    }
}

void CColladaImporter::ReadUpAxis()
{
    const std::string axis =
        GetElementText(GetChildElement(GetChildElement(GetColladaElement(), "asset"), "up_axis"));
    if (axis == "X_UP")
        m_upAxis = kXUp;
    else if (axis == "Z_UP")
        m_upAxis = kZUp;
    else
        m_upAxis = kYUp;
}

void CColladaImporter::ImportVisualScene()
{
    m_lightCounter = 1;
    Element* scene = GetChildElement(GetLibrary("library_visual_scenes"), "visual_scene");
    std::vector<Element*> nodes;
    GetChildElements(scene, "node", nodes);
    ColladaSceneItem root;
    for (Element* node : nodes)
        ImportNode(node, root);
    if (m_rescaleEnabled)
        ApplyUnitScale();
    BuildSceneGroups(root);
    ImportAnimations();
}

void CColladaImporter::ImportNode(Element* node, ColladaSceneItem& parent)
{
    std::vector<Element*> children;
    GetChildElements(node, "node", children);
    std::string name = GetElementAttribute(node, "name");
    if (Trimmed(name).empty())
        name = GetElementAttribute(node, "id");
    const ColladaTransform transform = ReadTransform(name, node);
    auto item = std::make_unique<ColladaSceneItem>();
    item->name = name;
    item->translate = transform.translate;
    item->scale = transform.scale;
    for (const Rotation& rotation : transform.rotations) {
        if (rotation.size() >= 4)
            item->rotations.push_back({rotation[0], rotation[1], rotation[2], rotation[3]});
    }
    ColladaSceneItem& added = *item;
    parent.children.push_back(std::move(item));
    if (children.empty()) {
        added.isItem = true;
        CLogger::Instance().Log(kProgressLevel, kLogChannel, "Importing item \"%s\"", name.c_str());
        added.node = ImportNodeInstance(node);
        if (added.node)
            CLogger::Instance().Log(kProgressLevel, kLogChannel, "Imported item \"%s\" as node %p (id=%d)", name.c_str(),
                                    static_cast<void*>(added.node), added.node->GetId());
        return;
    }
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Importing group \"%s\" with %d nodes", name.c_str(),
                            static_cast<int>(children.size()));
    for (Element* child : children)
        ImportNode(child, added);
}

CNode* CColladaImporter::ImportNodeInstance(Element* node)
{
    std::string name = GetElementAttribute(node, "id");
    if (Trimmed(name).empty())
        name = GetElementAttribute(node, "name");
    const ColladaTransform transform = ReadTransform(name, node);
    CNode* made = nullptr;
    if (Element* geometry = GetChildElement(node, "instance_geometry")) {
        made = ImportGeometryInstance(name, geometry, transform);
    } else {
        Element* camera = GetChildElement(node, "instance_camera");
        Element* light = camera ? nullptr : GetChildElement(node, "instance_light");
        if (!camera && !light)
            return nullptr;
        std::string target = GetExtraTarget(node);
        ColladaTransform targetTransform;
        if (!target.empty()) {
            if (target[0] == '#')
                target.erase(0, 1);
            targetTransform = ReadTransform(target, FindSceneNode(target));
        }
        made = camera ? ImportCameraInstance(name, camera, transform, target, targetTransform)
                      : ImportLightInstance(name, light, transform);
    }
    if (made)
        m_rotationSids[made] = transform.rotationSids;
    return made;
}

std::string CColladaImporter::GetExtraTarget(Element* node) const
{
    std::vector<Element*> techniques;
    GetChildElements(GetChildElement(node, "extra"), "technique", techniques);
    for (Element* technique : techniques) {
        if (Element* target = GetChildElement(technique, "target"))
            return GetElementText(target);
    }
    return {};
}

CColladaImporter::Element* CColladaImporter::FindSceneNode(const std::string& name) const
{
    Element* scene = GetChildElement(GetLibrary("library_visual_scenes"), "visual_scene");
    std::vector<Element*> nodes;
    GetChildElements(scene, "node", nodes);
    for (Element* node : nodes) {
        Element* result = nullptr;
        FindLeafNodeByName(name, node, result);
        if (result)
            return result;
    }
    return nullptr;
}

void CColladaImporter::FindLeafNodeByName(const std::string& name, Element* node, Element*& result) const
{
    // An explicit stack: deep files cannot exhaust the thread's stack.
    std::vector<Element*> pending{node};
    while (!pending.empty()) {
        Element* current = pending.back();
        pending.pop_back();
        std::vector<Element*> children;
        if (GetChildElements(current, "node", children)) {
            pending.insert(pending.end(), children.rbegin(), children.rend());
        } else if (GetElementAttribute(current, "name") == name) {
            result = current; // the last match in document order wins
        }
    }
}

void CColladaImporter::UpdateUnitScale(const std::vector<float>& values)
{
    for (const float value : values) {
        const float scale = 1.0f / value;
        if (value != 0.0f && scale < m_unitScale)
            m_unitScale = scale > kMinUnitScale ? scale : kMinUnitScale;
    }
}

void CColladaImporter::ApplyUnitScale()
{
    static constexpr int32_t kScaled[] = {attr::XPosition, attr::YPosition, attr::ZPosition,
                                          attr::XScale,    attr::YScale,    attr::ZScale};
    for (CNode* node : m_createdNodes) {
        for (const int32_t attribute : kScaled) {
            double value = attribute >= attr::XScale ? 1.0 : 0.0;
            node->GetKey(attribute, 0, &value, nullptr, nullptr);
            Key(node, attribute, value * m_unitScale);
        }
    }
}

void CColladaImporter::BuildSceneGroups(ColladaSceneItem& root)
{
    for (auto& child : root.children)
        BuildGroupItem(nullptr, *child);
}

void CColladaImporter::BuildGroupItem(CNode* parent, ColladaSceneItem& item)
{
    if (item.isItem) {
        CNode* node = item.node ? item.node : FindNode(item.name);
        if (node && node != parent)
            AddToGroup(parent, node);
        return;
    }
    CNode* group = CreateGroupNode(item, parent);
    for (auto& child : item.children)
        BuildGroupItem(group, *child);
}

CNode* CColladaImporter::CreateGroupNode(ColladaSceneItem& item, CNode* parent)
{
    CSceneGraph* scene = Scene();
    if (!scene)
        return nullptr;
    auto* primitive = new CPrimitive();
    primitive->SetDepthTest(false);
    primitive->SetDepthWrite(false);
    auto* node = new CNode(primitive, nullptr, true);
    std::string name = Trimmed(item.name);
    if (name.empty())
        name = "Group" + std::to_string(m_nodesByName.size() + 1);
    item.name = name;
    m_nodesByName[name] = node;
    node->SetNameA(name);
    node->SetStartFrame(0, true);
    node->SetEndFrame(std::max(scene->GetMaxEndFrame(), 0), false, false);
    item.node = node;
    double rotation[3] = {0.0, 0.0, 0.0};
    for (const auto& turn : item.rotations) {
        for (int axis = 0; axis < 3; ++axis) {
            if (turn[static_cast<size_t>(axis)] == 1.0f)
                rotation[axis] += turn[3];
        }
    }
    Key(node, attr::XRotation, rotation[0]);
    Key(node, attr::YRotation, rotation[1]);
    Key(node, attr::ZRotation, rotation[2]);
    Key(node, attr::XCenter, 0.0);
    Key(node, attr::YCenter, 0.0);
    Key(node, attr::ZCenter, kGroupDepth);
    Key(node, attr::Transparency, 0.0);
    if (scene->AddLink(node, parent, -1, true) < 0) {
        m_nodesByName.erase(name);
        item.node = nullptr;
        node->AddRef();
        node->Release(); // nobody else holds it
        return nullptr;
    }
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Added group \"%s\" (id=%d) to sg (parent of %s)", name.c_str(),
                            node->GetId(),
                            parent ? parent->GetNodeName().toUtf8().constData() : "{root}");
    return node;
}

bool CColladaImporter::AddToGroup(CNode* group, CNode* child)
{
    if (!group || !child)
        return false;
    CLogger::Instance().Log(kProgressLevel, kLogChannel, "Adding \"%s\" to group \"%s\"",
                            child->GetNodeName().toUtf8().constData(), group->GetNodeName().toUtf8().constData());
    group->AddChild(child);
    child->SetParent(group);
    if (CPrimitive* primitive = group->GetPrimitive()) {
        if (primitive->ComputeChildBounds(kChildBoundsFlags)) {
            float box[6] = {0, 0, 0, 0, 0, 0};
            primitive->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
            const int32_t start = group->GetStartFrame();
            Key(group, attr::XCenter, box[0] + (box[1] - box[0]) * 0.5, start);
            Key(group, attr::YCenter, box[2] + (box[3] - box[2]) * 0.5, start);
            Key(group, attr::ZCenter, box[4] + (box[5] - box[4]) * 0.5, start);
        }
    }
    return true;
}

void CColladaImporter::Remember(CNode* node, const std::string& name)
{
    if (!node)
        return;
    m_createdNodes.push_back(node);
    m_nodesByName[name] = node;
}

void CColladaImporter::Warn(const std::string& text)
{
    CLogger::Instance().Log(kFailureLevel, kLogChannel, "Skipped in \"%s\": %s", m_filePath.c_str(), text.c_str());
    m_warnings.push_back(text);
}

void CColladaImporter::ShowWarnings()
{
    if (m_warnings.empty())
        return;
    QString text = QStringLiteral("Parts of \"%1\" could not be read and were skipped:\n")
                       .arg(QString::fromStdString(m_filePath));
    for (size_t i = 0; i < m_warnings.size() && i < kMaxListedWarnings; ++i)
        text += QStringLiteral("\n") + QString::fromStdString(m_warnings[i]);
    if (m_warnings.size() > kMaxListedWarnings)
        text += QStringLiteral("\n... and %1 more").arg(m_warnings.size() - kMaxListedWarnings);
    Message(text, true);
}

void CColladaImporter::Message(const QString& text, bool warningIcon)
{
    orvia::PromptRequest request;
    request.text = text;
    request.buttons = orvia::PromptButtons::OK;
    request.icon = warningIcon ? orvia::PromptIcon::Warning : orvia::PromptIcon::None;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

CSceneGraph* CColladaImporter::Scene() const
{
    return m_canvas ? m_canvas->GetCurrentScene() : nullptr;
}

void CColladaImporter::Key(CNode* node, int32_t attribute, double value, int32_t frame)
{
    if (node)
        node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
}

void CColladaImporter::KeyPlacement(CNode* node, const ColladaTransform& transform)
{
    Key(node, attr::XPosition, transform.translate[0]);
    Key(node, attr::YPosition, transform.translate[1]);
    Key(node, attr::ZPosition, transform.translate[2]);
    Key(node, attr::XScale, transform.scale[0]);
    Key(node, attr::YScale, transform.scale[1]);
    Key(node, attr::ZScale, transform.scale[2]);
}
