// The XYZ page's own edits of the nodes selected in the timeline: rotation
// steps, attribute resets, "Reset to Default" and alignment. Each node's
// change (but "Reset to Default") is one undo step, filed only when
// something changed.

#include "ui/properties/XYZParamPage.h"
#include "ui/properties/XYZParamPagePrivate.h"
#include "ui/ports/NodeScreenAlignment.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoModKF.h"
#include "gl/math/Quaternion.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <memory>
#include <vector>

namespace {

constexpr double kXYZEditsRadiansToDegrees = 180.0 * 0.3183098861837907;
constexpr const char* kXYZEditsResetQuestion =
    "Since global keyframe adjust is enabled, the animation of all selected nodes will be deleted.\nContinue?";
constexpr int32_t kXYZEditsLastTransform = orvia::attr::ZCenter;

bool XYZEditsIsRotation(int32_t attribute)
{
    return attribute >= orvia::attr::XRotation && attribute <= orvia::attr::ZRotation;
}

// The state's quaternion as Euler angles in degrees.
// A 3D template's baseline point: where its text starts, the first line's
// first glyph node standing on the baseline (its x and y in the template's
// space at the frame). False for anything else, or a template without text.
bool XYZEditsTemplateBaseline(CPrimitive& primitive, int32_t frame, double* x, double* y)
{
    auto* textTemplate = dynamic_cast<C3DTemplate*>(&primitive);
    const CRichTextPara* para = textTemplate ? textTemplate->GetPara() : nullptr;
    const CRichTextLine* line = para ? para->GetLine(0) : nullptr;
    if (!line)
        return false;
    for (int32_t index = line->GetFirstCharIndex(); index < line->GetFirstCharIndex() + line->GetCharCount(); ++index) {
        const CRichTextChar* c = para->GetChar(index);
        const CRichTextGlyph* glyph = c ? para->GetGlyph(c->GetFirstGlyph()) : nullptr;
        CNode* node = glyph ? glyph->GetNode() : nullptr;
        CAnimationState* state = node ? node->GetAnimationState(frame, 0, true) : nullptr;
        if (!state)
            continue;
        *x = state->GetAttribute(orvia::attr::XPosition, false);
        *y = state->GetAttribute(orvia::attr::YPosition, false);
        return true;
    }
    return false;
}

void XYZEditsEulerDegrees(const CAnimationState& state, double angles[3])
{
    const CQuaternion q(static_cast<float>(state.GetAttribute(orvia::attr::QuaternionRotationX, true)),
                        static_cast<float>(state.GetAttribute(orvia::attr::QuaternionRotationY, true)),
                        static_cast<float>(state.GetAttribute(orvia::attr::QuaternionRotationZ, true)),
                        static_cast<float>(state.GetAttribute(orvia::attr::QuaternionRotationW, true)));
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    q.GetEulerAngles(ex, ey, ez);
    angles[0] = ex * kXYZEditsRadiansToDegrees;
    angles[1] = ey * kXYZEditsRadiansToDegrees;
    angles[2] = ez * kXYZEditsRadiansToDegrees;
}

void XYZEditsKeyQuaternion(CNode& node, int32_t frame, const CQuaternion& q)
{
    const float parts[] = {q.x, q.y, q.z, q.w};
    for (int i = 0; i < 4; ++i)
        node.SetKeyFrame(orvia::attr::QuaternionRotationX + i, frame, parts[i], -1, 1, nullptr, false);
}

std::vector<CNode*> XYZEditsNodes(CSceneGraph& scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node))
        nodes.push_back(node);
    return nodes;
}

} // namespace

// Tells the edit observer that one of the page's edits runs.
class CXYZParamPage::EditScope
{
public:
    explicit EditScope(const CXYZParamPage& page) : m_page(page)
    {
        if (m_page.m_editObserver)
            m_page.m_editObserver(true);
    }
    ~EditScope()
    {
        if (m_page.m_editObserver)
            m_page.m_editObserver(false);
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    const CXYZParamPage& m_page;
};

int32_t CXYZParamPage::CurrentFrame() const
{
    return m_frame ? m_frame() : 0;
}

void CXYZParamPage::TellViews(uint32_t hint, CNode* node) const
{
    m_document->UpdateAllViews(nullptr, hint, node);
}

bool CXYZParamPage::WriteValue(CNode& node, int32_t attribute, int32_t frame, double value) const
{
    if (m_document->IsGlobalKeyframes())
        return node.OffsetAttributeKeys(attribute, frame, value, false, false);
    return node.SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
}

double CXYZParamPage::DefaultValue(CNode& node, int32_t attribute, bool* skip) const
{
    *skip = false;
    if (attribute == orvia::attr::ZPosition)
        return node.GetDefaultDepth();
    if (attribute >= orvia::attr::XScale && attribute <= orvia::attr::ZScale)
        return 1.0;
    if (attribute >= orvia::attr::XCenter && attribute <= orvia::attr::ZCenter) {
        CPrimitive* primitive = node.GetPrimitive();
        if (!primitive) {
            *skip = true;
            return 0.0;
        }
        float box[6] = {};
        primitive->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        const int axis = attribute - orvia::attr::XCenter;
        const double minimum = box[2 * axis];
        const double maximum = box[2 * axis + 1];
        return (maximum - minimum) * 0.5 + minimum;
    }
    return 0.0;
}

// A rotation reset in a scene that keeps quaternions: that axis's Euler
// angle becomes 0 and the rebuilt quaternion is keyed.
void CXYZParamPage::WriteRotationReset(CNode& node, int32_t attribute, int32_t frame) const
{
    CAnimationState* state = node.GetAnimationState(frame, 0);
    if (!state)
        return;
    double angles[3] = {};
    XYZEditsEulerDegrees(*state, angles);
    angles[attribute - orvia::attr::XRotation] = 0.0;
    CQuaternion q(angles[0], angles[1], angles[2]);
    q.Normalize();
    XYZEditsKeyQuaternion(node, frame, q);
}

void CXYZParamPage::RotationStep(int32_t attribute, double step)
{
    const EditScope editing(*this);
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene || !XYZEditsIsRotation(attribute))
        return;
    const int32_t frame = CurrentFrame();
    const bool quaternions = scene->UsesQuaternions();
    for (CNode* node : XYZEditsNodes(*scene)) {
        CAnimationState* state = node->GetAnimationState(frame, 0);
        if (!state)
            continue;
        auto undo = std::make_unique<CUndoModKF>(node, frame);
        if (quaternions) {
            double angles[3] = {};
            XYZEditsEulerDegrees(*state, angles);
            const double spins = static_cast<int32_t>(state->GetAttribute(orvia::attr::QuaternionSpins, true));
            const auto flags = static_cast<uint32_t>(state->GetAttribute(orvia::attr::QuaternionRotation, true));
            if (step != 0.0) {
                angles[attribute - orvia::attr::XRotation] += step;
                XYZEditsKeyQuaternion(*node, frame, CQuaternion(angles[0], angles[1], angles[2]));
                node->SetKeyFrame(orvia::attr::QuaternionSpins, frame, spins, -1, 1, nullptr, false);
                node->SetKeyFrame(orvia::attr::QuaternionRotation, frame, static_cast<double>(flags | 1u), -1, 1,
                                  nullptr, false);
            }
            for (int32_t code = orvia::attr::QuaternionRotation; code <= orvia::attr::QuaternionSpins; ++code)
                TellViews(orvia::hint::Pack(orvia::hint::kAttributeChanged, static_cast<uint32_t>(code)), node);
        } else {
            WriteValue(*node, attribute, frame, state->GetAttribute(attribute, true) + step);
            TellViews(orvia::hint::Pack(orvia::hint::kAttributeChanged, static_cast<uint32_t>(attribute)), node);
        }
        m_document->RecordUndoEvent(std::move(undo));
    }
}

void CXYZParamPage::ResetAttribute(int32_t attribute)
{
    const EditScope editing(*this);
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    const bool global = m_document->IsGlobalKeyframes();
    for (CNode* node : XYZEditsNodes(*scene)) {
        int32_t frame = CurrentFrame();
        if (global) {
            frame = node->GetStartFrame();
            TellViews(orvia::hint::Pack(orvia::hint::kKeyTrackDeleted, static_cast<uint32_t>(attribute)), node);
            node->RemoveAttributeKeys(attribute, nullptr);
        }
        auto undo = std::make_unique<CUndoModKF>(node, frame);
        if (XYZEditsIsRotation(attribute) && scene->UsesQuaternions()) {
            WriteRotationReset(*node, attribute, frame);
        } else {
            bool skip = false;
            const double value = DefaultValue(*node, attribute, &skip);
            if (!skip)
                node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
        }
        TellViews(orvia::hint::Pack(orvia::hint::kAttributeChanged, static_cast<uint32_t>(attribute)), node);
        m_document->RecordUndoEvent(std::move(undo));
    }
}

void CXYZParamPage::OnReset()
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    const bool global = m_document->IsGlobalKeyframes();
    if (global) {
        const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QString::fromLatin1(kXYZEditsResetQuestion), orvia::MB_OKCANCEL | orvia::MB_ICONQUESTION,
            orvia::IDCANCEL));
        if (answer != orvia::IDOK)
            return;
    }
    const EditScope editing(*this);
    const bool quaternions = scene->UsesQuaternions();
    for (CNode* node : XYZEditsNodes(*scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        int32_t frame = CurrentFrame();
        if (global) {
            frame = node->GetStartFrame();
            for (int32_t attribute = 0; attribute <= kXYZEditsLastTransform; ++attribute) {
                TellViews(orvia::hint::Pack(orvia::hint::kKeyTrackDeleted, static_cast<uint32_t>(attribute)), node);
                node->RemoveAttributeKeys(attribute, nullptr);
            }
        }
        const int32_t mask = primitive ? primitive->GetRenderPassMask() : 0;
        if ((mask & orvia::ptype::kMaskCamera) != 0) {
            // A camera keeps its lens: position and direction only.
            for (int32_t attribute = orvia::attr::XPosition; attribute <= orvia::attr::ZRotation; ++attribute)
                node->SetKeyFrame(attribute, frame, 0.0, -1, 1, nullptr, false);
        } else if ((mask & orvia::ptype::kMaskLight) != 0) {
            if (auto* light = dynamic_cast<CLightPrimitive*>(primitive))
                node->SetKeyFrame(orvia::attr::RGBADiffuse, node->GetStartFrame(),
                                  static_cast<double>(light->GetColor(0)), -1, 1, nullptr, false);
        } else {
            for (int32_t attribute = orvia::attr::XPosition; attribute <= kXYZEditsLastTransform; ++attribute) {
                if (XYZEditsIsRotation(attribute) && quaternions) {
                    WriteRotationReset(*node, attribute, frame);
                    continue;
                }
                bool skip = false;
                const double value = DefaultValue(*node, attribute, &skip);
                if (!skip)
                    node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
            }
        }
        TellViews(orvia::hint::kTransformChanged, node);
    }
}

void CXYZParamPage::AlignPositions(int32_t xMode, int32_t yMode)
{
    const EditScope editing(*this);
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    auto* alignment = orvia::Service<orvia::ui::INodeScreenAlignment>();
    const int32_t frame = CurrentFrame();
    for (CNode* node : XYZEditsNodes(*scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (node->GetParent() || (primitive && primitive->IsPositionLocked()))
            continue;
        auto undo = std::make_unique<CUndoModKF>(node, frame);
        if (!alignment ||
            !alignment->GetAlignedPosition(xMode, yMode, *node, frame, m_values.position[0], m_values.position[1]))
            continue; // the node's undo event is dropped
        if (xMode != kAlignUnchanged)
            WriteValue(*node, orvia::attr::XPosition, frame, m_values.position[0]);
        if (yMode != kAlignUnchanged)
            WriteValue(*node, orvia::attr::YPosition, frame, m_values.position[1]);
        TellViews(orvia::hint::kAttributeChanged, node);
        m_document->RecordUndoEvent(std::move(undo));
    }
}

void CXYZParamPage::AlignCentres(int32_t xMode, int32_t yMode, int32_t zMode)
{
    const EditScope editing(*this);
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    const int32_t frame = CurrentFrame();
    for (CNode* node : XYZEditsNodes(*scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        // The render-pass category is a value: a 3D template's (51) shares
        // the text window's bit without being one.
        if (!primitive || primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow)
            continue;
        auto undo = std::make_unique<CUndoModKF>(node, frame);
        float box[6] = {};
        primitive->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        auto middle = [&box](int axis) { return (box[2 * axis + 1] - box[2 * axis]) * 0.5 + box[2 * axis]; };
        double* centre = m_values.centre;
        // x: left, middle, right; y: top, middle, bottom; z: front, middle,
        // back (3); a 3D template's baseline point (4).
        const double xs[] = {box[0], middle(0), box[1]};
        const double ys[] = {box[3], middle(1), box[2]};
        if (xMode >= 0 && xMode <= 2)
            centre[0] = xs[xMode];
        if (yMode >= 0 && yMode <= 2)
            centre[1] = ys[yMode];
        double baseline[2] = {};
        if ((xMode == kAlignBaseline || yMode == kAlignBaseline)
            && XYZEditsTemplateBaseline(*primitive, frame, &baseline[0], &baseline[1])) {
            if (xMode == kAlignBaseline)
                centre[0] = baseline[0];
            if (yMode == kAlignBaseline)
                centre[1] = baseline[1];
        }
        if (zMode == 0)
            centre[2] = box[5];
        else if (zMode == 1)
            centre[2] = middle(2);
        else if (zMode == 3)
            centre[2] = box[4];
        for (int axis = 0; axis < 3; ++axis)
            WriteValue(*node, orvia::attr::XCenter + axis, frame, centre[axis]);
        TellViews(orvia::hint::kAttributeChanged, node);
        m_document->RecordUndoEvent(std::move(undo));
    }
}
