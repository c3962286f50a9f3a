// The surface page's "&Geometry" group: Deconstruct and Reconstruct of a
// model's parts, Stripify, the smoothing angle and the embedding flags.
// These edit the scene at once and report no field code.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelGeometryTools.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "ui/controls/SpinEditBase.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kSurfaceGeometryDeconstruct = "Deconstruct";
const char* const kSurfaceGeometryReconstruct = "Reconstruct";
const char* const kSurfaceGeometryOnly3D = "This feature is only supported for 3D objects";
const char* const kSurfaceGeometryUnknownType = "Unknown 3DPrimitive Type";
// The hint a changed node is announced with.
constexpr uint32_t kSurfaceGeometryNodeChanged = 1;
// The highest animation attribute copied onto a group or a joined object.
constexpr int32_t kSurfaceGeometryLastAttribute = 53;

void SurfaceGeometryMessage(const QString& text, uint32_t icon = orvia::MB_ICONEXCLAMATION)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(text, orvia::MB_OK | icon, orvia::IDOK));
}

C3DObjectPrimitive* SurfaceGeometryModel(CPrimitive* primitive)
{
    if (!primitive || !orvia::ui::surface::Is3DObjectType(primitive->GetTypeId()))
        return nullptr;
    return dynamic_cast<C3DObjectPrimitive*>(primitive);
}

// The part of the scene's node set whose source-object name is the label.
C3DObjectPrimitive* SurfaceGeometryPartOf(CSceneGraph& scene, const QString& label)
{
    if (label.isEmpty())
        return nullptr;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        auto* part = SurfaceGeometryModel(node->GetPrimitive());
        if (part && !part->GetSourceObjectName().isEmpty() && part->GetSourceObjectName() == label)
            return part;
    }
    return nullptr;
}

// A node the canvas view made (it owns its primitive), put into the scene
// as a timeline node of its own; false (the node gone) when the scene
// refuses it.
bool SurfaceGeometryAddToScene(CSceneGraph& scene, CNode* node)
{
    node->AddRef();
    const bool added = scene.AddLink(node, nullptr, -1, true) >= 0;
    if (added)
        scene.AddTimelineNode(node);
    node->Release();
    return added;
}

// Keys, at `frame` of `target`, for every attribute of `state`.
void SurfaceGeometryKeyState(CNode& target, int32_t frame, const CAnimationState& state)
{
    for (int32_t attribute = 0; attribute <= kSurfaceGeometryLastAttribute; ++attribute)
        target.SetKeyFrame(attribute, frame, state.GetAttribute(attribute, true), -1, 1, nullptr, false);
}

} // namespace

void CSurfacePropPage::ShowGeometry()
{
    Controls& c = *m_controls;
    auto* model = SurfaceGeometryModel(m_primitive);
    QPushButton* button = c.Button(kDeconstruct);
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    if (model && model->GetModel() && model->GetModel()->GroupCount() >= 2) {
        button->setText(QString::fromLatin1(kSurfaceGeometryDeconstruct));
        button->setEnabled(true);
    } else if (node && node->GetChildCount() > 0 && node->GetScene()) {
        // A group over parts reads "Reconstruct"; one over other nodes keeps
        // the button as it was.
        if (SurfaceGeometryPartOf(*node->GetScene(), QString::fromStdString(node->GetLabel()))) {
            button->setText(QString::fromLatin1(kSurfaceGeometryReconstruct));
            button->setEnabled(true);
        }
    } else {
        button->setText(QString::fromLatin1(kSurfaceGeometryDeconstruct));
        button->setEnabled(false);
    }
    c.Button(kStripify)->setEnabled(model && !model->GetTriangleStrip());
    c.Label(kSmoothingLabel)->setEnabled(model != nullptr);
    c.Spin(kSmoothing)->setEnabled(model != nullptr);
    c.Spin(kSmoothing)->setValue(model ? static_cast<double>(model->GetSmoothingAngle()) : 0.0);
}

void CSurfacePropPage::OnDeconstructButton()
{
    if (m_controls->Button(kDeconstruct)->text() == QLatin1String(kSurfaceGeometryReconstruct))
        Reconstruct();
    else
        Deconstruct();
}

void CSurfacePropPage::Deconstruct()
{
    auto* model = SurfaceGeometryModel(m_primitive);
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    if (!model || !node) {
        SurfaceGeometryMessage(QString::fromLatin1(kSurfaceGeometryOnly3D));
        return;
    }
    if (model->GetTypeId() == orvia::ptype::PictureObject || !model->GetModel())
        return;
    if (!orvia::CanSplitModelType(model->GetTypeId())) {
        for (size_t n = 0; n < model->GetModel()->groups.size(); ++n)
            SurfaceGeometryMessage(QString::fromLatin1(kSurfaceGeometryUnknownType));
        return;
    }
    CMfcglView* view = GetActiveMfcglView();
    CSceneGraph* scene = node->GetScene();
    if (!view || !scene || !m_document)
        return;
    view->EnsureContextCurrent();
    const int32_t start = node->GetStartFrame();
    CNodeList parts;
    std::vector<C3DObjectPrimitive*> made;
    for (const auto& group : model->GetModel()->groups) {
        std::unique_ptr<C3DObjectPrimitive> part = orvia::MakeGroupPart(*model, *group);
        if (!part)
            continue;
        C3DObjectPrimitive* raw = part.release();
        CNode* created = view->CreateNode(raw, QString::fromStdString(group->name), 0.0, 0.0, 1.0, 1.0, false, start,
                                          node->GetEndFrame(), true);
        if (!created) {
            delete raw;
            continue;
        }
        if (!SurfaceGeometryAddToScene(*scene, created))
            continue;
        created->SetKeyFrame(orvia::attr::ZPosition, created->GetStartFrame(), 0.0, -1, 1, nullptr, false);
        parts.Nodes().push_back(created);
        made.push_back(raw);
    }
    if (parts.Nodes().empty())
        return;
    CNode* group = m_document->CreateGroup(QString::fromStdString(node->GetName()), parts, start, node->GetEndFrame(),
                                           scene);
    if (!group)
        return;
    for (C3DObjectPrimitive* part : made)
        part->SetSourceObjectName(QString::fromStdString(group->GetLabel()));
    const int32_t frame = m_primitive->GetCurrentFrame();
    if (CAnimationState* state = node->GetAnimationState(frame, 0))
        SurfaceGeometryKeyState(*group, frame, *state);
    m_primitive = nullptr;
    m_document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
    scene->RemoveNode(node, true, false);
}

void CSurfacePropPage::Reconstruct()
{
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    CMfcglView* view = GetActiveMfcglView();
    if (!scene || !view || !m_document)
        return;
    std::vector<const C3DObjectPrimitive*> parts;
    std::vector<CNode*> children;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        children.push_back(child);
        parts.push_back(SurfaceGeometryModel(child->GetPrimitive()));
    }
    view->EnsureContextCurrent();
    std::unique_ptr<C3DObjectPrimitive> joined = orvia::JoinParts(parts);
    if (!joined)
        return;
    C3DObjectPrimitive* raw = joined.release();
    CNode* created = view->CreateNode(raw, QString::fromStdString(node->GetName()), 0.0, 0.0, 1.0, 1.0, false,
                                      node->GetStartFrame(), node->GetEndFrame(), true);
    if (!created) {
        delete raw;
        return;
    }
    if (!SurfaceGeometryAddToScene(*scene, created))
        return;
    if (CAnimationState* state = node->GetAnimationState(m_primitive->GetCurrentFrame(), 0))
        SurfaceGeometryKeyState(*created, created->GetStartFrame(), *state);
    m_primitive = nullptr;
    for (CNode* child : children) {
        m_document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, child);
        scene->RemoveNode(child, true, false);
    }
    m_document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
    scene->RemoveNode(node, true, false);
}

void CSurfacePropPage::OnStripify()
{
    auto* model = SurfaceGeometryModel(m_primitive);
    if (!model)
        return;
    if (!orvia::StripifyModel(*model)) {
        const QString name = QString::fromStdString(m_primitive->GetOwnerNode() ? m_primitive->GetOwnerNode()->GetName()
                                                                                : std::string());
        SurfaceGeometryMessage(
            QStringLiteral("Vertex Buffer Object for %1 not found! \nA VBO is needed to process triangle strips")
                .arg(name),
            orvia::MB_ICONSTOP);
        return;
    }
    Refresh();
    RepaintCanvas();
}

void CSurfacePropPage::OnSmoothingChanged(double degrees)
{
    if (m_showing || !m_primitive)
        return;
    auto* model = SurfaceGeometryModel(m_primitive);
    if (!model) {
        SurfaceGeometryMessage(QString::fromLatin1(kSurfaceGeometryOnly3D));
        return;
    }
    if (CMfcglView* view = GetActiveMfcglView())
        view->EnsureContextCurrent();
    orvia::ChangeSmoothingAngle(*model, static_cast<float>(degrees));
    RepaintCanvas();
}

void CSurfacePropPage::OnEmbedTextures(bool on)
{
    if (auto* model = SurfaceGeometryModel(m_primitive)) {
        model->SetEmbeddedTextures(on);
    } else if (auto* character = dynamic_cast<CCharacterPrimitive*>(m_primitive)) {
        character->SetEmbeddedTextures(on);
    } else if (auto* image = m_primitive && m_primitive->GetTypeId() == orvia::ptype::Image2D
                                 ? dynamic_cast<C2DObjectPrimitive*>(m_primitive)
                                 : nullptr) {
        // A 2D image's pixels travel in the message (its storage word).
        image->SetEmbedded(on);
    } else if (m_primitive && m_primitive->GetTypeId() == orvia::ptype::PluginObject) {
        // The plug-in object's textured flag: its embedded images are
        // stored with it, its files taken as they are on reading.
        m_primitive->SetTextured(on);
    } else if (m_primitive && m_primitive->GetTypeId() == orvia::ptype::Template3D) {
        // A 3D template's textures are its characters': every child node's.
        CNode* node = m_primitive->GetOwnerNode();
        for (CNode* child = node ? node->GetNextChild(nullptr) : nullptr; child; child = node->GetNextChild(child)) {
            if (auto* glyph = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive()))
                glyph->SetEmbeddedTextures(on);
        }
    } else {
        return;
    }
    NotifyNodeChanged();
}

void CSurfacePropPage::OnEmbedGeometry(bool on)
{
    auto* model = SurfaceGeometryModel(m_primitive);
    if (!model)
        return;
    model->SetGeometryInMessage(on);
    NotifyNodeChanged();
}

void CSurfacePropPage::NotifyNodeChanged()
{
    CNode* node = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    if (m_document && node && node->GetScene())
        m_document->UpdateAllViews(nullptr, kSurfaceGeometryNodeChanged, node);
}
