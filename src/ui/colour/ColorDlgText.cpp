// The colour picker's apply to text: "&Apply" and OK in text-style mode hand
// the colour or ramp to the text style bar's face, edge or third colour, or
// to the 3D template's edge, chosen by the canvas document's colour target.

#include "ui/colour/ColorDlg.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/ports/FontTools.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/FontDlgBar.h"
#include "ui/colour/ColorDlgPrivate.h"
#include "ui/fonts/CanvasFontHints.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QWidget>

#include <cstdint>

namespace {

// The 3D template's edge is the sixth edge of the text effects; a ramp
// gives it the corner anchors 0, 3, 6 and 9.
constexpr int kTextApplyTemplateEdge = 5;
constexpr int kTextApplyCornerStride = 3;
constexpr int kTextApplyCorners = 4;
constexpr uint32_t kTextApplyColourCode = 12;
constexpr int kTextApplyTransparencyShift = 24;
// The colour targets of the edge and of the 3D template's edge, and the
// template attribute that gives its edge a depth.
constexpr int32_t kTextApplyEdgeTarget = 1;
constexpr int32_t kTextApplyTemplateEdgeTarget = 3;
constexpr int32_t kTextApplyEdgeDepth = 3;
constexpr double kTextApplyNoDepth = 1e-10;

// transparency << 24 | blue << 16 | green << 8 | red.
uint32_t TextApplyWord(const orvia::ui::ColorDlgState& s)
{
    return (static_cast<uint32_t>(s.transparency) << kTextApplyTransparencyShift) | s.Colour();
}

void* TextApplyValue(uint32_t word)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(word));
}

} // namespace

bool CColorDlg::PrepareTextColour(int32_t* entry, uint32_t* word)
{
    orvia::ui::ColorDlgState& s = *m_state;
    const int selected = s.Selected();
    if (s.directColour || selected < 0 || selected >= kWorkingEntry) {
        const int32_t answer = CheckLegalColor(s.red, s.green, s.blue, s.transparency, -1);
        if (answer == kCancelled || answer == kNotAsked)
            return false;
        *entry = -1;
        *word = TextApplyWord(s);
        return true;
    }
    *entry = selected;
    const ROVUColorGradient::Entry* stored = s.Entry(selected);
    *word = stored ? stored->color : s.Colour();
    if (s.Legal(selected))
        return true;
    const int32_t answer = CheckLegalColor(s.red, s.green, s.blue, s.transparency, -1);
    if (answer == kCancelled || answer == kNotAsked)
        return false;
    if (answer == kAdjusted) {
        s.Palettes().SetPaletteEntryColor(s.currentPage, selected, s.Colour(), s.Alpha());
        s.Legal(selected) = true;
        RefreshPalette();
    }
    *word = TextApplyWord(s);
    return true;
}

void CColorDlg::ApplyToText()
{
    orvia::ui::ColorDlgState& s = *m_state;
    int32_t entry = kWorkingEntry;
    uint32_t word = 0;
    if (s.solid) {
        if (!PrepareTextColour(&entry, &word))
            return;
    } else {
        entry = s.entryInUse ? s.Selected() : kWorkingEntry;
        if (const ROVUColorGradient::Entry* stored = s.Entry(entry))
            s.Palettes().SearchAndResetDib(s.currentPage, stored->anchors.data());
    }
    // A swatch button's or an effect's picker gives nothing to the text.
    if (s.attributeMode || s.target.TargetEffect())
        return;
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return;
    orvia::ui::TextStyleChoice choice;
    choice.solid = s.solid;
    // An edge ramp for a 3D template whose edge has no depth goes to the
    // template's own edge.
    if (!s.solid) {
        const int32_t target = document->GetColourTarget();
        CMfcglView* view = GetActiveMfcglView();
        C3DTemplate* active = view ? view->GetActiveTemplate() : nullptr;
        double depth = 0.0;
        if ((target == kTextApplyEdgeTarget || target == kTextApplyTemplateEdgeTarget) && active
            && active->GetDoubleValue(kTextApplyEdgeDepth, 0, &depth) && depth <= kTextApplyNoDepth)
            document->SetColourTarget(kTextApplyTemplateEdgeTarget);
    }
    choice.colourTarget = document->GetColourTarget();
    choice.page = s.currentPage;
    choice.entry = entry;
    const orvia::ui::TextStyleRoute route = orvia::ui::CColorPickerTarget::RouteToTextStyle(choice);
    SendToTextStyle(route, entry, word);
}

void CColorDlg::SendToTextStyle(const orvia::ui::TextStyleRoute& route, int32_t entry, uint32_t word)
{
    using Via = orvia::ui::TextStyleRoute::Via;
    orvia::ui::ColorDlgState& s = *m_state;
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    auto* bar = dynamic_cast<orvia::ui::CFontDlgBar*>(orvia::Service<orvia::IFontTools>());
    int32_t entryIndex = entry;
    // A gradient is an entry of the page it was chosen on: the canvas reads
    // it in the palette set's current group.
    if (!s.solid)
        s.Palettes().SetCurrentGroup(s.currentPage);
    if (route.via == Via::TemplateEdge || route.via == Via::TemplateEdgeRamp) {
        EFFPAR effects = document->GetCurrentTextEffects();
        AnchorInformation* corners = effects.edgeRamp[kTextApplyTemplateEdge];
        const AnchorRamp records = s.anchors.ToRecords();
        for (int corner = 0; corner < kTextApplyCorners; ++corner) {
            AnchorInformation& anchor = corners[corner * kTextApplyCornerStride];
            if (route.via == Via::TemplateEdge) {
                anchor.SetColor(word & 0x00FFFFFFu);
            } else {
                const AnchorInformation& from = records[static_cast<size_t>(corner * kTextApplyCornerStride)];
                anchor.SetColor(from.Color());
                anchor.alpha = from.alpha;
                anchor.position = from.position;
                anchor.tie = from.tie;
                anchor.inUse = from.inUse;
            }
        }
        if (route.via == Via::TemplateEdge) {
            effects.Config3DTemplateEdge(word & 0x00FFFFFFu, s.transparency, true);
            entryIndex = entry < 0 ? 0 : entry;
        } else {
            effects.edgeHasRamp[kTextApplyTemplateEdge] = 1;
        }
        document->RestoreTextStyle(document->GetCurrentTextFont(), effects, document->GetCurrentTextStyleNumber());
    }
    void* value = route.via == Via::PlainColour ? TextApplyValue(word) : &entryIndex;
    if (route.via == Via::TemplateEdge)
        value = TextApplyValue(static_cast<uint32_t>(entryIndex));
    if (route.via == Via::Nothing)
        return;
    if (!bar || route.via == Via::Document) {
        // Without the bar (or for a further target) the document is told.
        orvia::ui::ClearCanvasBitmapFont(*document);
        document->UpdateAllViews(nullptr, orvia::hint::Pack(kTextApplyColourCode, static_cast<uint32_t>(route.kind)),
                                 value);
        if (auto* view = dynamic_cast<QWidget*>(document->GetMfcglView()))
            view->setFocus(Qt::OtherFocusReason);
        return;
    }
    switch (route.via) {
    case Via::PaletteEntry:
        if (entry == kWorkingEntry)
            bar->UpdateSwatchItem(s.currentPage, entry);
        bar->SetPaletteEntry(false, route.kind, entry);
        return;
    default:
        bar->SetColour(false, route.kind, value);
        return;
    }
}
