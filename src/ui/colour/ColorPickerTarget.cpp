#include "ui/colour/ColorPickerTarget.h"

#include "ui/controls/FillButton.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoList.h"
#include "objects2d/background/Background.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "templates3d/edge/EdgeBorder.h"

#include <QWidget>

namespace orvia::ui {

namespace {

// The four corners of a ramp are its anchors 0, 3, 6 and 9 (top-left,
// bottom-left, bottom-right, top-right), the edge effect's corners 0 to 3.
constexpr int kPickerTargetCorners = 4;
constexpr int kPickerTargetCornerStride = 3;
constexpr float kPickerTargetPercent = 0.01f;
constexpr float kPickerTargetByte = 255.0f;

float PickerTargetChannel(uint32_t bgr, int shift)
{
    return static_cast<float>((bgr >> shift) & 0xFF) / kPickerTargetByte;
}

// The surface attributes the attribute mode's kinds 1 and 2 edit.
constexpr int32_t kPickerTargetSurfaceColour = 10;
constexpr int32_t kPickerTargetSecondSurfaceColour = 11;
// The style bar's colour kinds of the apply to text.
constexpr int32_t kPickerTextFace = 1;
constexpr int32_t kPickerTextEdge = 2;
constexpr int32_t kPickerTextThird = 3;
constexpr int32_t kPickerTextFaceRamp = 5;
constexpr int32_t kPickerTextEdgeRamp = 6;
constexpr int32_t kPickerTextThirdRamp = 7;
// The canvas document's colour targets.
constexpr int32_t kPickerTargetFace = 0;
constexpr int32_t kPickerTargetEdge = 1;
constexpr int32_t kPickerTargetThird = 2;
constexpr int32_t kPickerTargetTemplateEdge = 3;
// With the colour-target option, pages 2 to 6 take the edge colour.
constexpr int32_t kPickerFirstOptionPage = 2;
constexpr int32_t kPickerLastOptionPage = 6;

// The effect's colour elements: four to a side, sixteen in all, the third
// the first of a step; announced as change code 11.
constexpr int32_t kPickerElementsPerSide = 4;
constexpr int32_t kPickerElementSpan = 15;
constexpr int32_t kPickerElementStepOffset = 3;
constexpr uint32_t kPickerElementChangeCode = 11;

} // namespace

CColorPickerTarget::CColorPickerTarget() = default;
CColorPickerTarget::~CColorPickerTarget() = default;

void CColorPickerTarget::Clear()
{
    m_effect = nullptr;
    m_checker = nullptr;
    m_fillButton = nullptr;
    m_attribute = {};
    m_attributeDocument = nullptr;
    m_compound.reset();
}

void CColorPickerTarget::SetAttributeTarget(ColourAttributeTarget target, CTimelineDoc* document)
{
    m_attribute = std::move(target);
    m_attributeDocument = document;
    m_compound.reset();
}

bool CColorPickerTarget::ApplyToTarget(const PickedColour& colour, bool sceneRequired, bool commitUndo)
{
    if (m_effect) {
        ApplyToEdgeEffect(colour);
        return false;
    }
    if (m_attribute.kind != 0) {
        bool noScene = false;
        ApplyToAttribute(colour, commitUndo, &noScene);
        return noScene && sceneRequired;
    }
    if (m_checker && colour.solid)
        m_checker(colour.bgr);
    return false;
}

void CColorPickerTarget::ApplyToAttribute(const PickedColour& colour, bool commitUndo, bool* noScene)
{
    CTimelineDoc* document = m_attributeDocument ? m_attributeDocument : orvia::Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene) {
        *noScene = true;
        return;
    }
    const int32_t attribute = m_attribute.kind == ColourAttributeTarget::kSurfaceColour ? kPickerTargetSurfaceColour
        : m_attribute.kind == ColourAttributeTarget::kSecondSurfaceColour ? kPickerTargetSecondSurfaceColour
                                                                          : -1;
    if (attribute < 0)
        return;
    if (m_attribute.show)
        m_attribute.show(colour.bgr);
    // The compound opened by the first edit keeps every node's value from
    // before it; later edits add nothing until the step is committed.
    bool openedHere = false;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        if (!m_compound) {
            m_compound = std::make_unique<CUndoList>();
            openedHere = true;
        }
        if (openedHere)
            m_compound->Add(new CUndoAttributeChange(attribute, m_attribute.surface, node));
        if (commitUndo) {
            std::unique_ptr<CUndoList> step = std::move(m_compound);
            if (step->Count() > 0)
                document->RecordUndoEvent(std::move(step));
        }
        if (CPrimitive* primitive = node->GetPrimitive())
            primitive->SetSurfaceDouble(attribute, m_attribute.surface, m_attribute.channel,
                                        static_cast<double>(colour.bgr));
    }
    if (auto* view = dynamic_cast<QWidget*>(document->GetMfcglView()))
        view->update();
}

std::vector<int32_t> CColorPickerTarget::RefreshTargetElements(int32_t side, int32_t step) const
{
    std::vector<int32_t> numbers;
    auto* edge = m_effect && m_effect->GetKind() == kEdgeBorderEffectKind ? dynamic_cast<C3DEdgeBorder*>(m_effect)
                                                                         : nullptr;
    CNode* owner = edge ? edge->GetOwnerNode() : nullptr;
    if (!owner || edge->GetFirstAttribute() < 0)
        return numbers;
    const int32_t first = edge->GetFirstAttribute() + (step >= 0 ? kPickerElementStepOffset : 0);
    if (side >= 0) {
        numbers = {first + kPickerElementsPerSide * side, first + kPickerElementsPerSide * side + kPickerElementsPerSide};
    } else {
        const int32_t stride = step >= 0 ? kPickerElementsPerSide : 1;
        for (int32_t number = first; number <= first + kPickerElementSpan; number += stride)
            numbers.push_back(number);
    }
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return numbers;
    for (const int32_t number : numbers)
        document->UpdateAllViews(nullptr, orvia::hint::Pack(kPickerElementChangeCode, static_cast<uint32_t>(number)),
                                 owner);
    if (auto* view = dynamic_cast<QWidget*>(document->GetMfcglView()))
        view->update();
    return numbers;
}

TextStyleRoute CColorPickerTarget::RouteToTextStyle(const TextStyleChoice& choice)
{
    using Via = TextStyleRoute::Via;
    const int32_t target = choice.colourTarget;
    if (target < 0)
        return {};
    const bool optionPage =
        choice.pageTargetOption && choice.page >= kPickerFirstOptionPage && choice.page <= kPickerLastOptionPage;
    if (choice.solid) {
        int32_t kind = kPickerTextEdge;
        switch (target) {
        case kPickerTargetFace:
            kind = kPickerTextFace;
            break;
        case kPickerTargetEdge:
            break;
        case kPickerTargetThird:
            kind = optionPage ? kPickerTextEdge : kPickerTextThird;
            break;
        case kPickerTargetTemplateEdge:
            if (!optionPage)
                return {Via::TemplateEdge, kPickerTextThird};
            break;
        default:
            if (choice.page == 0 && choice.entry > 0)
                return {Via::Document, kPickerTextEdge};
            break;
        }
        // Entry 0 (and a direct colour) goes as a plain colour.
        return {choice.entry < 1 ? Via::PlainColour : Via::PaletteEntry, kind};
    }
    int32_t kind = kPickerTextFaceRamp;
    switch (target) {
    case kPickerTargetFace:
        break;
    case kPickerTargetEdge:
        kind = kPickerTextEdgeRamp;
        break;
    case kPickerTargetThird:
        kind = kPickerTextThirdRamp;
        break;
    case kPickerTargetTemplateEdge:
        return {Via::TemplateEdgeRamp, kPickerTextEdgeRamp};
    default:
        return {Via::Document, kPickerTextEdgeRamp};
    }
    // The page's own kind (the face on page 0, the edge on page 1) takes the
    // entry; another takes a ramp of its kind with the entry index.
    const bool ownKind =
        (target == kPickerTargetFace && choice.page == 0) || (target == kPickerTargetEdge && choice.page == 1);
    return {ownKind ? Via::PaletteEntry : Via::RampOfKind, kind};
}

void CColorPickerTarget::ApplyToEdgeEffect(const PickedColour& colour) const
{
    if (m_effect->GetKind() != kEdgeBorderEffectKind)
        return;
    auto* edge = dynamic_cast<C3DEdgeBorder*>(m_effect);
    if (!edge)
        return;
    for (int corner = 0; corner < kPickerTargetCorners; ++corner) {
        uint32_t bgr = colour.bgr;
        float opacity = (100.0f - colour.transparency) * kPickerTargetPercent;
        if (!colour.solid) {
            const AnchorInformation& anchor = colour.anchors[static_cast<std::size_t>(corner * kPickerTargetCornerStride)];
            bgr = anchor.Color();
            opacity = static_cast<float>(anchor.alpha) / kPickerTargetByte;
        }
        edge->SetCornerColour(corner, PickerTargetChannel(bgr, 0), PickerTargetChannel(bgr, 8),
                              PickerTargetChannel(bgr, 16), opacity);
    }
}

bool CColorPickerTarget::FinishAtOk(const PickedColour& colour)
{
    ApplyToTarget(colour, false, true);
    if (!m_fillButton)
        return true;
    if (!m_fillButton->TakeRampFromColorPicker(colour))
        return false;
    m_fillButton->OnColorPickerOK();
    return true;
}

std::unique_ptr<CBackground> CColorPickerTarget::MakeBackground(const PickedColour& colour, int32_t parameter)
{
    auto background = std::make_unique<CBackground>(CBackground::kRamp, static_cast<uint32_t>(parameter), 1.0f);
    background->SetRamp(colour.anchors, kDrawCorners);
    return background;
}

} // namespace orvia::ui
