// The colour picker's palette side: the strip of sixteen swatches of the
// current page, the two spins, "Add To Palette", "Reset Palette", "Save
// Palette..." and "Recall Palette", and the ramp copy and paste.

#include "ui/colour/ColorDlg.h"

#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "ui/FontDlgBar.h"
#include "ui/colour/ColorDlgPrivate.h"
#include "ui/colour/PalElem.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kPaletteBuiltIn = 8;
// 0x00BBGGRR from red, green and blue.
constexpr uint32_t PaletteBgr(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

constexpr uint32_t kPaletteFace[kPaletteBuiltIn] = {
    PaletteBgr(191, 0, 0),   PaletteBgr(191, 0, 191), PaletteBgr(0, 0, 191),     PaletteBgr(0, 191, 191),
    PaletteBgr(191, 191, 0), PaletteBgr(0, 191, 0),   PaletteBgr(217, 217, 217), PaletteBgr(0, 0, 0)};
constexpr uint32_t kPaletteEdge[kPaletteBuiltIn] = {
    PaletteBgr(128, 0, 0),   PaletteBgr(128, 0, 128), PaletteBgr(0, 0, 128),     PaletteBgr(0, 128, 128),
    PaletteBgr(128, 128, 0), PaletteBgr(0, 128, 0),   PaletteBgr(128, 128, 128), PaletteBgr(128, 128, 128)};
constexpr int kPaletteSwatchSide = 22;
constexpr int kPaletteSwatchStep = 28;
constexpr int kPaletteLastPage = CColorDlg::kPages - 1;
constexpr int kPaletteLastSwatch = CColorDlg::kSwatches - 1;
const QRect kPaletteGroupRect(10, 246, 250, 112);

QString PalettePageName(int page)
{
    if (page == 0)
        return QStringLiteral("Face");
    if (page == 1)
        return QStringLiteral("Edge");
    return QStringLiteral("Palette %1").arg(page + 1);
}

const QString kPaletteFilter = QStringLiteral("Palette Profile (*.reg)");

// Asks for a ".reg" palette file to store to (`saving`) or load from; empty
// when the operator cancels.
QString ChoosePaletteFile(QWidget* parent, const QString& title, bool saving)
{
    QFileDialog dialog(parent, title, QString(), kPaletteFilter);
    if (saving)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("reg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

// The font bar of the window the dialog belongs to. The bar carries no
// meta-object of its own, so findChild would answer the window's first
// tool bar of any kind: each tool bar is asked instead.
orvia::ui::CFontDlgBar* ColourDialogFontBar(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (auto* fontBar = dynamic_cast<orvia::ui::CFontDlgBar*>(bar))
            return fontBar;
    }
    return nullptr;
}

} // namespace

void CColorDlg::BuildPaletteSide()
{
    orvia::ui::ColorDlgState& s = *m_state;
    s.selected.fill(0);
    for (auto& page : s.legal)
        page.fill(false);
    s.paletteGroup = new QGroupBox(PalettePageName(0), this);
    s.paletteGroup->setGeometry(kPaletteGroupRect);
    s.paletteGroup->lower();
    for (int i = 0; i < kSwatches; ++i) {
        auto* swatch = new CPalElem(this, i);
        const int row = i / 8;
        const int column = i % 8;
        swatch->setGeometry(kPaletteGroupRect.left() + 12 + column * kPaletteSwatchStep,
                            kPaletteGroupRect.top() + 22 + row * kPaletteSwatchStep, kPaletteSwatchSide,
                            kPaletteSwatchSide);
        s.swatches[static_cast<size_t>(i)] = swatch;
    }
    const int spinsTop = kPaletteGroupRect.top() + 22 + 2 * kPaletteSwatchStep + 2;
    s.entryLeft = new QToolButton(this);
    s.entryLeft->setArrowType(Qt::LeftArrow);
    s.entryLeft->setGeometry(kPaletteGroupRect.left() + 12, spinsTop, 22, 20);
    s.entryRight = new QToolButton(this);
    s.entryRight->setArrowType(Qt::RightArrow);
    s.entryRight->setGeometry(kPaletteGroupRect.left() + 36, spinsTop, 22, 20);
    s.pageUp = new QToolButton(this);
    s.pageUp->setArrowType(Qt::UpArrow);
    s.pageUp->setGeometry(kPaletteGroupRect.right() - 26, kPaletteGroupRect.top() + 22, 20, 22);
    s.pageDown = new QToolButton(this);
    s.pageDown->setArrowType(Qt::DownArrow);
    s.pageDown->setGeometry(kPaletteGroupRect.right() - 26, kPaletteGroupRect.top() + 46, 20, 22);
    connect(s.entryLeft, &QToolButton::clicked, this, [this] { OnEntrySpin(-1); });
    connect(s.entryRight, &QToolButton::clicked, this, [this] { OnEntrySpin(1); });
    connect(s.pageUp, &QToolButton::clicked, this, [this] { OnPageSpin(-1); });
    connect(s.pageDown, &QToolButton::clicked, this, [this] { OnPageSpin(1); });

    const int buttonsTop = kPaletteGroupRect.bottom() + 6;
    const auto button = [&](int id, const QString& text, int column, int row) {
        auto* made = new QPushButton(text, this);
        made->setGeometry(kPaletteGroupRect.left() + column * 126, buttonsTop + row * 30, 122, 26);
        s.buttons[id] = made;
        return made;
    };
    connect(button(kIdAdd, QStringLiteral("Add To &Palette"), 0, 0), &QPushButton::clicked, this,
            [this] { AddToPalette(); });
    connect(button(kIdReset, QStringLiteral("&Reset Palette"), 1, 0), &QPushButton::clicked, this,
            [this] { ResetPalette(); });
    connect(button(kIdSave, QStringLiteral("Sa&ve Palette..."), 0, 1), &QPushButton::clicked, this,
            [this] { SavePaletteFile(); });
    connect(button(kIdRecall, QStringLiteral("Recall Palette"), 1, 1), &QPushButton::clicked, this,
            [this] { RecallPaletteFile(); });
}

int CColorDlg::CurrentPage() const { return m_state->currentPage; }
int CColorDlg::SelectedEntry() const { return m_state->selected[static_cast<size_t>(m_state->currentPage)]; }
bool CColorDlg::EntryInUse() const { return m_state->entryInUse; }

bool CColorDlg::IsEntryLegal(int entry) const
{
    return entry >= 0 && entry < ROVUColorGradient::kEntries
        && m_state->legal[static_cast<size_t>(m_state->currentPage)][static_cast<size_t>(entry)];
}

void CColorDlg::RefreshPalette()
{
    orvia::ui::ColorDlgState& s = *m_state;
    s.paletteGroup->setTitle(PalettePageName(s.currentPage));
    for (CPalElem* swatch : s.swatches)
        swatch->update();
    update();
}

void CColorDlg::RefreshStyleBarSwatch(int entry)
{
    const orvia::ui::ColorDlgState& s = *m_state;
    if (s.selectionMode || s.currentPage > 1)
        return;
    QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
    auto* bar = ColourDialogFontBar(frame);
    if (!bar)
        return;
    // A ramp edited into an entry: every rendered ramp is drawn again.
    const ROVUColorGradient::Entry* stored = s.Entry(entry);
    if (stored && !stored->solid)
        bar->ResetGradientBitmaps();
    bar->UpdateSwatchItem(s.currentPage, entry + 1);
}

void CColorDlg::SelectPaletteEntry(int index, bool switchMode)
{
    orvia::ui::ColorDlgState& s = *m_state;
    const ROVUColorGradient::Entry* entry = s.Entry(index);
    if (!entry)
        return;
    s.Selected() = index;
    if (entry->solid) {
        s.red = static_cast<int32_t>(entry->color & 0xFF);
        s.green = static_cast<int32_t>((entry->color >> 8) & 0xFF);
        s.blue = static_cast<int32_t>((entry->color >> 16) & 0xFF);
        s.transparency = ((255 - entry->alpha) * 100) / 255;
        if (switchMode && !s.solid)
            SetSolid(true);
        RecomputeHsl();
        ColourEdited();
        if (!s.solid) {
            s.entryInUse = false;
            PrepareWorkingRamp();
            s.Selected() = kWorkingEntry;
            RefreshPalette();
            return;
        }
    } else {
        s.anchors.LoadRecords(entry->anchors);
        if (!s.anchors.Exists(s.currentAnchor))
            s.currentAnchor = 0;
        if (s.solid)
            SetSolid(false);
        s.entryInUse = true;
        SyncAnchorWindows();
        UpdateDrawingCase();
        RepaintRamp();
    }
    RefreshPalette();
}

void CColorDlg::OnSwatchClicked(int index)
{
    m_state->directColour = false;
    m_state->applied = false;
    SelectPaletteEntry(index, false);
    ApplyToTarget(false, false);
    RefreshTargetElements();
}

void CColorDlg::OnPageSpin(int delta)
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (delta == 1 && s.currentPage < kPaletteLastPage)
        ++s.currentPage;
    else if (delta == -1 && s.currentPage > 0)
        --s.currentPage;
    else
        return;
    if (s.currentPage == 0)
        s.facePage = true;
    else if (s.currentPage == 1)
        s.facePage = false;
    RefreshPalette();
}

void CColorDlg::SetPalettePage(int page)
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (page < 0 || page > kPaletteLastPage || page == s.currentPage)
        return;
    s.currentPage = page;
    if (page <= 1)
        s.facePage = page == 0;
    RefreshPalette();
}

void CColorDlg::OnEntrySpin(int delta)
{
    int& selected = m_state->Selected();
    if (delta == -1 && selected > 0)
        --selected;
    else if (delta == 1 && selected < kPaletteLastSwatch)
        ++selected;
    else
        return;
    RefreshPalette();
}

void CColorDlg::AddToPalette()
{
    orvia::ui::ColorDlgState& s = *m_state;
    const int entry = s.Selected();
    if (s.solid) {
        const int32_t answer = CheckLegalColor(s.red, s.green, s.blue, s.transparency, -1);
        if (answer == kCancelled || answer == kNotAsked)
            return;
        s.Palettes().SetPaletteEntryColor(s.currentPage, entry, s.Colour(), s.Alpha());
        s.Legal(entry) = answer == kAdjusted || answer == kLegal;
        RefreshStyleBarSwatch(entry);
        s.directColour = false;
    } else {
        UpdateDrawingCase();
        StoreRampInEntry();
        RefreshStyleBarSwatch(entry);
        s.entryInUse = true;
    }
    s.Selected() = entry > kPaletteLastSwatch - 1 ? 0 : entry + 1;
    RefreshPalette();
}

void CColorDlg::StoreAnchorsInto(int entry, bool legal)
{
    orvia::ui::ColorDlgState& s = *m_state;
    s.Palettes().SetPaletteEntryAnchors(s.currentPage, entry, s.anchors.ToRecords().data());
    s.Legal(entry) = legal;
}

bool CColorDlg::StoreRampInEntry()
{
    orvia::ui::ColorDlgState& s = *m_state;
    bool kept = false;
    for (int i = 0; i < orvia::ui::CRampAnchors::kCount; ++i) {
        if (!s.anchors.Exists(i))
            continue;
        const orvia::ui::CRampAnchors::Anchor& anchor = s.anchors.At(i);
        const int32_t answer = CheckLegalColor(static_cast<int32_t>(anchor.colour & 0xFF),
                                               static_cast<int32_t>((anchor.colour >> 8) & 0xFF),
                                               static_cast<int32_t>((anchor.colour >> 16) & 0xFF),
                                               (255 - anchor.alpha) * 100 / 255, i);
        if (answer == kCancelled || answer == kNotAsked)
            return false;
        kept = kept || answer == kKept;
    }
    StoreAnchorsInto(s.Selected(), !kept);
    RefreshPalette();
    return true;
}

int32_t CColorDlg::PrepareWorkingRamp()
{
    orvia::ui::ColorDlgState& s = *m_state;
    bool legal = s.Legal(kWorkingEntry);
    if (!legal) {
        bool kept = false;
        for (int i = 0; i < orvia::ui::CRampAnchors::kCount; ++i) {
            if (!s.anchors.Exists(i))
                continue;
            const orvia::ui::CRampAnchors::Anchor& anchor = s.anchors.At(i);
            const int32_t answer = CheckLegalColor(static_cast<int32_t>(anchor.colour & 0xFF),
                                                   static_cast<int32_t>((anchor.colour >> 8) & 0xFF),
                                                   static_cast<int32_t>((anchor.colour >> 16) & 0xFF),
                                                   (255 - anchor.alpha) * 100 / 255, i);
            if (answer == kCancelled || answer == kNotAsked)
                return answer;
            kept = kept || answer == kKept;
        }
        legal = !kept;
    }
    StoreAnchorsInto(kWorkingEntry, legal);
    return kAdjusted;
}

void CColorDlg::ResetPalette()
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (!s.mainFrameStore)
        return;
    for (int i = 0; i < kPaletteBuiltIn; ++i) {
        s.Palettes().SetPaletteEntryColor(0, i, kPaletteFace[i], 255);
        s.Palettes().SetPaletteEntryColor(1, i, kPaletteEdge[i], 255);
    }
    QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
    if (auto* bar = ColourDialogFontBar(frame)) {
        for (int i = 0; i < kPaletteBuiltIn; ++i) {
            bar->UpdateSwatchItem(0, i + 1);
            bar->UpdateSwatchItem(1, i + 1);
        }
    }
    RefreshPalette();
}

bool CColorDlg::SavePaletteFile(const QString& file)
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!m_state->mainFrameStore || !frame)
        return false;
    QString path = file;
    if (path.isEmpty())
        path = ChoosePaletteFile(this, QStringLiteral("Store Palette To:"), true);
    if (path.isEmpty())
        return false;
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (auto* bar = ColourDialogFontBar(window))
        return bar->SavePalette(path);
    orvia::CPaletteRegistry(frame->GetSettingsStore()).ProcessAllPalettes(frame->GetPalettes(), false);
    return frame->ExportRegistryKey(QStringLiteral("Palettes"), path);
}

bool CColorDlg::RecallPaletteFile(const QString& file)
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!m_state->mainFrameStore || !frame)
        return false;
    QString path = file;
    if (path.isEmpty())
        path = ChoosePaletteFile(this, QStringLiteral("Load Palette From:"), false);
    if (path.isEmpty())
        return false;
    bool recalled = false;
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (auto* bar = ColourDialogFontBar(window)) {
        recalled = bar->RecallPalette(path);
    } else {
        orvia::CPaletteRegistry registry(frame->GetSettingsStore());
        recalled = registry.ImportPaletteFile(path) && registry.ProcessAllPalettes(frame->GetPalettes(), true);
    }
    if (recalled)
        RefreshPalette();
    return recalled;
}

// ---- the ramp clipboard ----

bool CColorDlg::RunMenuCommand(int command)
{
    orvia::ui::ColorDlgState& s = *m_state;
    switch (command) {
    case kCmdTieAnchor:
        s.anchors.ToggleTie(s.contextAnchor);
        RepaintRamp();
        return true;
    case kCmdRemoveAnchor:
        RemoveAnchorPair();
        return true;
    case kCmdCopyAnchorColour:
        s.anchorClipboard = {s.anchors.At(s.contextAnchor).colour, s.anchors.At(s.contextAnchor).alpha};
        return true;
    case kCmdPasteAnchorColour:
        s.anchors.SetColourAndAlpha(s.currentAnchor, s.anchorClipboard.colour, s.anchorClipboard.alpha);
        RepaintRamp();
        s.red = static_cast<int32_t>(s.anchorClipboard.colour & 0xFF);
        s.green = static_cast<int32_t>((s.anchorClipboard.colour >> 8) & 0xFF);
        s.blue = static_cast<int32_t>((s.anchorClipboard.colour >> 16) & 0xFF);
        s.transparency = ((255 - s.anchorClipboard.alpha) * 100) / 255;
        RecomputeHsl();
        RefreshEdits();
        RepaintColour();
        return true;
    case kCmdCopyRamp: {
        const AnchorRamp records = s.anchors.ToRecords();
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].inUse)
                s.rampClipboard.anchors[i] = records[i];
            else
                s.rampClipboard.anchors[i].inUse = 0;
        }
        s.rampClipboard.drawingCase = s.drawingCase;
        return true;
    }
    case kCmdPasteRamp: {
        const int entry = s.Selected();
        AnchorRamp records{};
        for (size_t i = 0; i < records.size(); ++i) {
            if (s.rampClipboard.anchors[i].inUse)
                records[i] = s.rampClipboard.anchors[i];
        }
        s.Palettes().SetPaletteEntryAnchors(s.currentPage, entry, records.data());
        s.drawingCase = static_cast<DrawingCasesDef>(s.rampClipboard.drawingCase);
        s.Legal(entry) = false;
        RefreshPalette();
        OnSwatchClicked(entry);
        RefreshStyleBarSwatch(entry);
        s.entryInUse = true;
        return true;
    }
    default:
        return false;
    }
}
