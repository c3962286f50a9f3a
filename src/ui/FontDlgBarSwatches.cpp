// The font bar's colour swatches: how they are filled from the palettes,
// how a pick becomes a colour hint and an edit of the document's effects,
// the colour picker opened on a palette, and the operations through which
// the picker, the canvas document and other colour controls keep the
// swatches in step.

#include "ui/FontDlgBar.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/SwatchCbox.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerDialogs.h"
#include "views/ports/ColorPicker.h"

#include <QSignalBlocker>

namespace orvia::ui {

namespace {

// The 3D template's edge (the sixth) and the anchors an edge pick takes
// from the entry: 1, 4, 7 and 10 counted from 1, each followed by two
// switched off.
constexpr int kSwatchTemplateEdge = 5;
constexpr int kSwatchAnchorStep = 3;
// The canvas document's last-change-source words the picker's palette
// follows: none yet (the font tools), the effects page, the surface page.
constexpr int32_t kSwatchSourceFontTools = 0;
constexpr int32_t kSwatchSourceEffectsPage = 1;
constexpr int32_t kSwatchSourceSurfacePage = 3;
// The share of the swatch's width a gradient bitmap takes before any item was drawn.
constexpr double kSwatchBitmapWidthShare = 0.66;
constexpr int32_t kSwatchLastRebuildItem = 18;

CColorDlg* SwatchPicker(bool create)
{
    auto* pickers = dynamic_cast<CColorPickerDialogs*>(Service<views::IColorPicker>());
    if (!pickers)
        return nullptr;
    if (create && !pickers->HasWindow())
        pickers->Create();
    return pickers->Picker();
}

CFontDlgBar* MainFontBar()
{
    return dynamic_cast<CFontDlgBar*>(Service<IFontTools>());
}

// A gradient chosen from a swatch names its entry in the swatch's palette:
// the palette set's current group, which the canvas reads the entry in.
void ChooseGradientGroup(CMainFrame* frame, int32_t palette)
{
    if (frame)
        frame->GetPalettes().SetCurrentGroup(palette);
}

bool SelectedIsCharacter3D()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    CNode* node = document ? document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == ptype::Character3D;
}

void SelectQuietly(CSwatchCbox& swatch, int32_t item)
{
    const QSignalBlocker quiet(&swatch);
    swatch.setCurrentIndex(item);
}

void* SwatchColourValue(uint32_t colour)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(colour));
}

} // namespace

const CFontDlgBar::PaletteColours& CFontDlgBar::StandardColours()
{
    static const PaletteColours table = {
        0x000000u, 0xFFFFFFu, 0x000080u, 0x008000u, 0x008080u, 0x800000u, 0x800080u, 0x808000u,
        0xC0C0C0u, 0x808080u, 0x0000FFu, 0x00FF00u, 0x00FFFFu, 0xFF0000u, 0xFF00FFu, 0xFFFF00u,
    };
    return table;
}

void CFontDlgBar::RebuildSwatches(bool reload)
{
    for (const int32_t component : {kFaceComponent, kEdgeComponent}) {
        CSwatchCbox& swatch = component == kFaceComponent ? *m_face : *m_edge;
        const uint32_t current = component == kFaceComponent ? m_format.faceColour : m_format.edgeColour;
        bool read = false;
        if (m_frame)
            read = CPaletteRegistry(m_frame->GetSettingsStore()).ProcessPalette(m_frame->GetPalettes(), component, true);
        // A palette the store lacks: a profile's reload shows the standard
        // colours, any other rebuild the palette set's own entries.
        if (!read && reload) {
            swatch.RebuildFrom(current, StandardColours().data());
        } else {
            swatch.Rebuild();
            swatch.setItemData(0, static_cast<int32_t>(current));
            swatch.SetEditSwatch(current, 0);
        }
        PaletteColours& colours = component == kFaceComponent ? m_faceColours : m_edgeColours;
        for (int32_t item = 1; item <= kPaletteColours; ++item)
            colours[static_cast<size_t>(item - 1)] = static_cast<uint32_t>(swatch.ItemData(item));
    }
}

void CFontDlgBar::SelectCurrentColours()
{
    const int32_t edge = m_edge->FindColor(m_format.edgeColour, true, 1);
    m_edgeSelection = edge > 0 ? edge - 1 : -1;
    const int32_t face = m_face->FindColor(m_format.faceColour, true, 1);
    m_faceSelection = face > 0 ? face - 1 : -1;
}

void CFontDlgBar::LoadSwatches()
{
    LoadSwatch(kFaceComponent);
    LoadSwatch(kEdgeComponent);
}

void CFontDlgBar::LoadSwatch(int32_t component)
{
    CSwatchCbox& swatch = component == kFaceComponent ? *m_face : *m_edge;
    int32_t& selection = component == kFaceComponent ? m_faceSelection : m_edgeSelection;
    const uint32_t colour = component == kFaceComponent ? m_format.faceColour : m_format.edgeColour;
    const QSignalBlocker quiet(&swatch);
    const int32_t selected = swatch.currentIndex();
    selection = selected - 1;
    if (selected < 0 || swatch.IsPlainColour(selected)) {
        swatch.SetPlainColour(0, true);
        swatch.SetItemBitmap(0, QPixmap());
        const int32_t found = swatch.FindColor(colour, true, 1);
        swatch.setItemData(0, static_cast<int32_t>(colour));
        swatch.SetEditSwatch(colour, 0);
        if (found >= 0)
            selection = found - 1;
        else
            swatch.setCurrentIndex(0);
        return;
    }
    BuildItemBitmap(swatch, selected);
    swatch.SetEditSwatch(colour, selected);
}

void CFontDlgBar::BuildItemBitmap(CSwatchCbox& swatch, int32_t item)
{
    if (item < 1 || item > CSwatchCbox::kMoreColoursItem)
        return;
    const ROVUColorGradient* palettes = m_frame ? &m_frame->GetPalettes() : nullptr;
    const int32_t entry = item - 1;
    const ROVUColorGradient::Entry* stored = palettes ? palettes->GetEntry(swatch.Palette(), entry) : nullptr;
    if (item == CSwatchCbox::kMoreColoursItem && stored && !stored->solid)
        swatch.ClearItemBitmap(item);
    if (!swatch.ItemBitmap(item).isNull())
        return;
    QSize size = swatch.ItemBitmapSize();
    if (size.width() <= 0 || size.height() <= 0) {
        size = QSize(static_cast<int>(swatch.width() * kSwatchBitmapWidthShare), swatch.height());
        swatch.SetItemBitmapSize(size);
    }
    swatch.SetItemBitmap(item, swatch.RenderEntry(entry, size));
}

void CFontDlgBar::ShowStyleRamps(const EFFPAR& effects)
{
    ROVUColorGradient* palettes = m_frame ? &m_frame->GetPalettes() : nullptr;
    if (!palettes)
        return;
    // A ramp not among the stored entries goes into the spare entry, shown
    // by the more-colours item.
    const auto showRamp = [&](int32_t component, const AnchorInformation* ramp) {
        int32_t entry = palettes->FindIdenticalAnchors(component, ramp);
        if (entry < 0 || entry >= ROVUColorGradient::kSpareEntry) {
            palettes->SetPaletteEntryAnchors(component, ROVUColorGradient::kSpareEntry, ramp);
            entry = ROVUColorGradient::kSpareEntry;
            (component == kFaceComponent ? m_face : m_edge)->ClearItemBitmap(CSwatchCbox::kMoreColoursItem);
        }
        SelectSwatchItem(component, entry + 1, true);
    };
    if (effects.faceHasRamp != 0)
        showRamp(kFaceComponent, effects.faceRamp);
    else
        SelectSwatchItem(kFaceComponent, 0, false);
    if (effects.edgeHasRamp[1] != 0)
        showRamp(kEdgeComponent, effects.edgeRamp[1]);
    else
        SelectSwatchItem(kEdgeComponent, 0, false);
}

void CFontDlgBar::SelectSwatchItem(int32_t component, int32_t item, bool gradient)
{
    CSwatchCbox* swatch = component == kFaceComponent ? m_face : component == kEdgeComponent ? m_edge : nullptr;
    if (!swatch || item < 0 || item >= swatch->count())
        return;
    swatch->SetPlainColour(item, !gradient);
    SelectQuietly(*swatch, item);
    (component == kFaceComponent ? m_faceSelection : m_edgeSelection) = item - 1;
}

void CFontDlgBar::RefreshSwatchItem(int32_t component, int32_t item, bool solid, bool apply)
{
    if (item > kSwatchLastRebuildItem) {
        RebuildSwatches(false);
        return;
    }
    CSwatchCbox* swatch = component == kFaceComponent ? m_face : component == kEdgeComponent ? m_edge : nullptr;
    if (!swatch || item < 1 || item > CSwatchCbox::kStoredItems || item >= swatch->count())
        return;
    m_face->SetItemBitmap(0, QPixmap());
    m_edge->SetItemBitmap(0, QPixmap());
    const bool face = component == kFaceComponent;
    const ROVUColorGradient::Entry* entry = m_frame ? m_frame->GetPalettes().GetEntry(component, item - 1) : nullptr;
    if (solid) {
        const uint32_t colour = entry ? entry->color : static_cast<uint32_t>(swatch->ItemData(item));
        (face ? m_format.faceColour : m_format.edgeColour) = colour;
        swatch->setItemData(item, static_cast<int32_t>(colour));
        swatch->SetPlainColour(item, true);
        (face ? m_faceColours : m_edgeColours)[static_cast<size_t>(item - 1)] = colour;
        swatch->update();
        if (apply)
            Apply(false, face ? kFaceColour : kEdgeColour, SwatchColourValue(colour));
        return;
    }
    swatch->ClearItemBitmap(item);
    swatch->setItemData(item, CSwatchCbox::kGradientMarker);
    swatch->SetPlainColour(item, false);
    swatch->update();
    if (apply) {
        m_entryIndex = item - 1;
        ChooseGradientGroup(m_frame, component);
        Apply(false, face ? kFaceGradient : kEdgeGradient, &m_entryIndex);
    }
}

bool CFontDlgBar::UpdateSwatchItem(int32_t component, int32_t entry)
{
    CSwatchCbox* swatch = component == kFaceComponent ? m_face : component == kEdgeComponent ? m_edge : nullptr;
    if (!swatch || entry < 1 || entry > CSwatchCbox::kStoredItems || entry >= swatch->count())
        return false;
    const ROVUColorGradient::Entry* stored = m_frame ? m_frame->GetPalettes().GetEntry(component, entry - 1) : nullptr;
    if (!stored)
        return swatch->RefreshItem(entry);
    RefreshSwatchItem(component, entry, stored->solid != 0, false);
    return true;
}

void CFontDlgBar::ReloadSwatches()
{
    RebuildSwatches(true);
    SelectCurrentColours();
}

void CFontDlgBar::PickStarted(int32_t component)
{
    m_colourTarget = component;
    m_operatorPicked = true;
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (document)
        document->SetColourTarget(component);
    m_lastView = document ? dynamic_cast<QWidget*>(document->GetMfcglView()) : nullptr;
}

void CFontDlgBar::OnFacePicked(int item)
{
    if (item <= 0)
        return;
    PickStarted(kFaceComponent);
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (item >= m_face->count() - 1) {
        if (document)
            ShowColourPicker(kFaceComponent, 1, true);
        return;
    }
    const int32_t data = m_face->ItemData(item);
    m_faceSelection = item - 1;
    if (data != CSwatchCbox::kGradientMarker) {
        m_format.faceColour = static_cast<uint32_t>(data);
        m_face->update();
        Apply(false, kFaceColour, SwatchColourValue(m_format.faceColour));
        return;
    }
    m_entryIndex = item - 1;
    ChooseGradientGroup(m_frame, kFaceComponent);
    Apply(false, kFaceGradient, &m_entryIndex);
    BuildItemBitmap(*m_face, item);
    m_face->SetEditSwatch(m_format.faceColour, item);
}

void CFontDlgBar::OnEdgePicked(int item)
{
    if (item <= 0)
        return;
    PickStarted(kEdgeComponent);
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (item >= m_edge->count() - 1) {
        if (document)
            ShowColourPicker(kEdgeComponent, 1, true);
        return;
    }
    const int32_t data = m_edge->ItemData(item);
    m_edgeSelection = item - 1;
    if (data != CSwatchCbox::kGradientMarker) {
        m_format.edgeColour = static_cast<uint32_t>(data);
        m_edge->update();
        if (document) {
            EFFPAR effects = document->GetCurrentTextEffects();
            effects.Config3DTemplateEdge(m_format.edgeColour, 0, true);
            document->RestoreTextStyle(document->GetCurrentTextFont(), effects, document->GetCurrentTextStyleNumber());
        }
        Apply(false, kEdgeColour, SwatchColourValue(m_format.edgeColour));
        return;
    }
    if (document && document->GetMfcglView()) {
        const ROVUColorGradient::Entry* stored = m_frame ? m_frame->GetPalettes().GetEntry(kEdgeComponent, item - 1) : nullptr;
        if (!SelectedIsCharacter3D() && stored) {
            // The 3D template's edge takes the entry's ramp at its corners.
            EFFPAR effects = document->GetCurrentTextEffects();
            effects.Config3DTemplateEdge(m_format.edgeColour, 0, true);
            effects.edgeHasRamp[kSwatchTemplateEdge] = 1;
            effects.edgeDrawingCase[kSwatchTemplateEdge] = 0;
            AnchorInformation* ramp = effects.edgeRamp[kSwatchTemplateEdge];
            for (int anchor = 0; anchor < kAnchorCount; ++anchor) {
                if (anchor % kSwatchAnchorStep == 0) {
                    ramp[anchor].SetColor(stored->anchors[static_cast<size_t>(anchor)].Color());
                    ramp[anchor].alpha = stored->anchors[static_cast<size_t>(anchor)].alpha;
                    ramp[anchor].inUse = 1;
                } else {
                    ramp[anchor].inUse = 0;
                }
            }
            document->RestoreTextStyle(document->GetCurrentTextFont(), effects, document->GetCurrentTextStyleNumber());
        }
        m_entryIndex = item - 1;
        ChooseGradientGroup(m_frame, kEdgeComponent);
        Apply(false, kEdgeGradient, &m_entryIndex);
    }
    BuildItemBitmap(*m_edge, item);
    m_edge->SetEditSwatch(m_format.edgeColour, item);
}

void CFontDlgBar::ShowColourPicker(int32_t component, int32_t mode, bool selectEntry)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    CColorDlg* picker = SwatchPicker(true);
    if (!picker)
        return;
    picker->SetFacePage(component == kFaceComponent);
    if (mode == 0)
        picker->SetSelectionMode(true);
    else if (mode == 1)
        picker->SetSelectionMode(false);
    if (auto* pickers = dynamic_cast<CColorPickerDialogs*>(Service<views::IColorPicker>()))
        pickers->Show();
    // The palette the picker edits, which the palette set's target follows.
    const auto edit = [&](int32_t page) {
        picker->SetPalettePage(page);
        m_colourTarget = page;
    };
    // After a change from the font tools or the effects page the picker
    // edits the colour target of the last pick; after one from the surface
    // page (in selection mode) the edge palette; after others it stays.
    const int32_t source = document->GetLastChangeSource();
    const bool fromFontTools = source == kSwatchSourceFontTools || source == kSwatchSourceEffectsPage;
    const int32_t selection = component == kFaceComponent ? m_faceSelection : m_edgeSelection;
    const bool selectsEntry = selectEntry && selection >= 0 && selection < kPaletteColours;
    if (picker->SelectionMode()) {
        if (component == kFaceComponent)
            edit(kFaceComponent);
        else if (source == kSwatchSourceSurfacePage)
            edit(kEdgeComponent);
        else if (fromFontTools)
            edit(document->GetColourTarget());
        return;
    }
    if (component == kFaceComponent) {
        edit(kFaceComponent);
        if (selectsEntry)
            picker->SelectPaletteEntry(selection, false);
        return;
    }
    if (component != kEdgeComponent) {
        edit(kEdgeComponent);
        return;
    }
    if (selectsEntry)
        picker->SelectPaletteEntry(selection, false);
    if (fromFontTools)
        edit(document->GetColourTarget());
}

CFontDlgBar::PaletteColours CFontDlgBar::GetPaletteColours(int32_t component)
{
    if (component != kFaceComponent && component != kEdgeComponent)
        return StandardColours();
    CSwatchCbox& swatch = component == kFaceComponent ? *m_face : *m_edge;
    PaletteColours& colours = component == kFaceComponent ? m_faceColours : m_edgeColours;
    for (int32_t entry = 0; entry < kPaletteColours; ++entry) {
        const int32_t item = entry + 1;
        const size_t at = static_cast<size_t>(entry);
        if (!swatch.IsPlainColour(item))
            colours[at] = StandardColours()[at];
        else if (item < swatch.count() && swatch.ItemData(item) != CSwatchCbox::kNoColour)
            colours[at] = static_cast<uint32_t>(swatch.ItemData(item));
    }
    return colours;
}

void CFontDlgBar::SetPaletteColours(int32_t component, const PaletteColours& colours)
{
    if (component != kFaceComponent && component != kEdgeComponent)
        return;
    CSwatchCbox& swatch = component == kFaceComponent ? *m_face : *m_edge;
    for (int32_t item = 1; item <= kPaletteColours && item < swatch.count(); ++item)
        swatch.setItemData(item, static_cast<int32_t>(colours[static_cast<size_t>(item - 1)]));
    (component == kFaceComponent ? m_faceColours : m_edgeColours) = colours;
    SelectQuietly(swatch, 0);
    update();
}

void CFontDlgBar::SetColourAndPalette(int32_t component, uint32_t colour, const PaletteColours& colours)
{
    if (component != kFaceComponent && component != kEdgeComponent)
        return;
    (component == kFaceComponent ? m_format.faceColour : m_format.edgeColour) = colour;
    SetPaletteColours(component, colours);
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    ClearDocumentBitmapFont();
    document->UpdateAllViews(nullptr, hint::Pack(kColourCode, component == kFaceComponent ? kFaceColour : kEdgeColour),
                             SwatchColourValue(colour));
    FocusCanvasView();
}

void CFontDlgBar::ResetGradientBitmaps()
{
    if (!m_frame)
        return;
    ROVUColorGradient& palettes = m_frame->GetPalettes();
    palettes.ResetAllDibs();
    for (int32_t item = 1; item < CSwatchCbox::kItems; ++item) {
        m_face->ClearItemBitmap(item);
        m_edge->ClearItemBitmap(item);
    }
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    const EFFPAR& effects = document->GetCurrentTextEffects();
    if (effects.faceHasRamp != 0)
        palettes.SearchAndResetDib(kFaceComponent, effects.faceRamp);
    if (effects.edgeCount < 1)
        return;
    for (int edge = 0; edge < kEdgeSlots; ++edge) {
        if (effects.edgeHasRamp[edge] != 0)
            palettes.SearchAndResetDib(kEdgeComponent, effects.edgeRamp[edge]);
    }
}

void CFontDlgBar::SetColour(bool isFont, int32_t kind, void* value)
{
    if (kind < kFaceColour || kind > kPickerKind8 || kind == kSpaceWidth)
        return;
    const auto markCurrent = [](CSwatchCbox& swatch) {
        swatch.SetItemBitmap(0, QPixmap());
        swatch.SetPlainColour(0, true);
        SelectQuietly(swatch, 0);
    };
    const auto markSpare = [](CSwatchCbox& swatch) {
        swatch.SetPlainColour(0, false);
        swatch.SetPlainColour(CSwatchCbox::kMoreColoursItem, false);
        SelectQuietly(swatch, CSwatchCbox::kMoreColoursItem);
    };
    if (kind == kFaceColour)
        markCurrent(*m_face);
    else if (kind == kEdgeColour)
        markCurrent(*m_edge);
    else if (kind == kFaceGradient)
        markSpare(*m_face);
    else if (kind == kEdgeGradient || kind == kPickerKind8)
        markSpare(*m_edge);
    Apply(isFont, kind, value);
}

void CFontDlgBar::SetPaletteEntry(bool isFont, int32_t kind, int32_t entry)
{
    const ROVUColorGradient* palettes = m_frame ? &m_frame->GetPalettes() : nullptr;
    const auto entryColour = [&](int32_t palette) {
        const ROVUColorGradient::Entry* stored = palettes ? palettes->GetEntry(palette, entry) : nullptr;
        return stored ? stored->color : 0u;
    };
    m_entryIndex = entry;
    switch (kind) {
    case kFaceColour:
    case kEdgeColour: {
        CSwatchCbox& swatch = kind == kFaceColour ? *m_face : *m_edge;
        swatch.SetPlainColour(entry + 1, true);
        SelectQuietly(swatch, entry + 1);
        Apply(isFont, kind, SwatchColourValue(entryColour(kind == kFaceColour ? 0 : 1)));
        return;
    }
    case kThirdColour:
        Apply(isFont, kind, SwatchColourValue(entryColour(2)));
        return;
    case kFaceGradient:
    case kEdgeGradient:
    case kPickerKind8: {
        CSwatchCbox& swatch = kind == kFaceGradient ? *m_face : *m_edge;
        swatch.SetPlainColour(entry + 1, false);
        ChooseGradientGroup(m_frame, swatch.Palette());
        if (entry >= 0 && entry < kPaletteColours) {
            SelectQuietly(swatch, entry + 1);
            Apply(isFont, kind, &m_entryIndex);
        } else if (entry == ROVUColorGradient::kSpareEntry) {
            SetColour(isFont, kind, &m_entryIndex);
        }
        return;
    }
    case kPickerKind7:
        Apply(isFont, kind, &m_entryIndex);
        return;
    default:
        return;
    }
}

CFontDlgBar::PaletteColours FontBarPaletteColours(int32_t component)
{
    CFontDlgBar* bar = MainFontBar();
    return bar ? bar->GetPaletteColours(component) : CFontDlgBar::StandardColours();
}

void SetFontBarPaletteColours(int32_t component, const CFontDlgBar::PaletteColours& colours)
{
    if (CFontDlgBar* bar = MainFontBar())
        bar->SetPaletteColours(component, colours);
}

} // namespace orvia::ui
