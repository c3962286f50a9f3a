#include "ui/controls/FillButton.h"

#include "ui/colour/ColorPickerTarget.h"
#include "ui/colour/ColorDlg.h"
#include "ui/controls/AssetDrop.h"
#include "ui/controls/CustomColourSets.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/dialogs/MyFileDialog.h"

#include "document/ports/CurrentSurface.h"
#include "media/decoders/grabbers/Grabber.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "objects2d/background/Background.h"
#include "render/Dib.h"
#include "render/Thumbnails.h"

#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

class CTimelineDoc;

namespace {

// The first anchor and the one of the far corner start near-white.
constexpr uint32_t kFillButtonRampStart = 0xFEFEFE;
constexpr int kFillButtonFarCorner = 9;
constexpr int32_t kFillButtonOpaque = 255;

// 0x00BBGGRR of red, green and blue.
constexpr uint32_t FillButtonRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

AnchorRamp InitialFillButtonRamp()
{
    AnchorRamp ramp{};
    for (AnchorInformation& anchor : ramp)
        anchor.alpha = kFillButtonOpaque;
    ramp[0].SetColor(kFillButtonRampStart);
    ramp[kFillButtonFarCorner].SetColor(kFillButtonRampStart);
    return ramp;
}

QColor FillButtonColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t FillButtonBgr(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8)
         | (static_cast<uint32_t>(colour.blue()) << 16);
}

uint32_t FillButtonFace()
{
    return FillButtonBgr(QApplication::palette().color(QPalette::Button));
}

// Whether the anchor pair counts as a change of the ramp: anchors out of use
// on both sides never do.
bool FillButtonAnchorChanged(const AnchorInformation& next, const AnchorInformation& stored)
{
    if (next.inUse == 0 && stored.inUse == 0)
        return false;
    return next.Color() != stored.Color() || next.alpha != stored.alpha || next.position != stored.position
        || next.colorFlags != stored.colorFlags || next.tie != stored.tie || next.inUse != stored.inUse;
}

} // namespace

CFillButton::CFillButton(QWidget* parent) : QPushButton(parent), m_ramp(InitialFillButtonRamp())
{
    setMouseTracking(true);
    m_colourChooser = [this](uint32_t initial, CustomColours* custom, uint32_t* chosen) {
        for (int i = 0; i < kCustomColourCount; ++i)
            QColorDialog::setCustomColor(i, FillButtonColour((*custom)[static_cast<std::size_t>(i)]));
        const QColor colour = QColorDialog::getColor(FillButtonColour(initial), this, QString(),
                                                     QColorDialog::DontUseNativeDialog);
        for (int i = 0; i < kCustomColourCount; ++i)
            (*custom)[static_cast<std::size_t>(i)] = FillButtonBgr(QColorDialog::customColor(i));
        if (!colour.isValid())
            return false;
        *chosen = FillButtonBgr(colour);
        return true;
    };
    connect(this, &QPushButton::clicked, this, [this] {
        if (!OnClicked() && m_clickPassed)
            m_clickPassed(this);
    });
}

CFillButton::~CFillButton() = default;

void CFillButton::SetColor(uint32_t bgr)
{
    m_swatch = QImage();
    m_mode = kModeSolid;
    m_colour = bgr;
    DeleteImages();
    m_brush = bgr;
    update();
    UpdateToolTip();
}

bool CFillButton::DrawFill(const AnchorInformation* anchors, DrawingCasesDef drawingCase, bool force)
{
    if (!anchors)
        return false;
    const bool wasRamp = m_mode == kModeRamp || (m_mode == kModeTexture && m_subKind == kSubKindBackgroundRamp);
    m_mode = kModeRamp;
    bool changed = force || !wasRamp || m_swatch.isNull();
    for (int i = 0; i < kAnchorCount && !changed; ++i)
        changed = FillButtonAnchorChanged(anchors[i], m_ramp[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kAnchorCount; ++i)
        m_ramp[static_cast<std::size_t>(i)] = anchors[i];
    if (changed) {
        CDib dib;
        const QSize side = size().expandedTo(QSize(1, 1));
        if (dib.CreateDibFromAnchor(side.width(), side.height(), anchors, drawingCase)) {
            DeleteImages();
            const QImage picture = PictureOfDib(dib);
            SetBitmap(picture);
        }
        UpdateToolTip();
    }
    return changed;
}

void CFillButton::SetBitmap(const QImage& picture)
{
    m_swatch = picture;
    if (!picture.isNull())
        update();
}

void CFillButton::DeleteImages()
{
    m_still = QImage();
    m_brush = m_colour;
}

void CFillButton::SetFillSource(int32_t mode)
{
    if (mode == m_mode && mode != kModeSolid)
        return;
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return;
    m_mode = mode;
    if (mode == kModeTexture) {
        if (m_textureName.size() > 7 && m_textureName.endsWith(QStringLiteral(".Quelta"), Qt::CaseInsensitive)) {
            LoadStillThumbnail(m_textureName);
        } else {
            DeleteImages();
            if (!m_textureName.isEmpty())
                LoadImageThumbnail();
            else
                m_brush = FillButtonFace();
        }
        update();
    } else if (mode == kModeSolid) {
        SetColor(m_colour);
    }
}

void CFillButton::SetOwnerData(int32_t ownerKind)
{
    m_ownerKind = ownerKind;
    GetPrefix();
}

void CFillButton::SetBackgroundRamp(const AnchorInformation* anchors, DrawingCasesDef drawingCase)
{
    if (!anchors)
        return;
    for (int i = 0; i < kAnchorCount; ++i)
        m_backgroundRamp[static_cast<std::size_t>(i)] = anchors[i];
    m_backgroundCase = drawingCase;
    m_mode = kModeTexture;
    m_subKind = kSubKindBackgroundRamp;
}

void CFillButton::SetAcceptsDrops(bool on)
{
    m_acceptsDrops = on;
    setAcceptDrops(on);
}

QString CFillButton::GetFillText() const
{
    if (m_mode != kModeTexture || m_subKind == kSubKindBackgroundRamp)
        return {};
    return m_texturePath.isEmpty() ? m_textureName : m_texturePath;
}

QString CFillButton::GetFillName() const
{
    if (m_mode != kModeTexture || m_subKind == kSubKindBackgroundRamp)
        return {};
    return m_textureName;
}

void CFillButton::SetTexturePath(const QString& path)
{
    m_texturePath = path;
    m_textureName = path;
}

QString CFillButton::GetPrefix()
{
    if (m_prefix.isEmpty()) {
        if (m_ownerKind == kOwnerLightColour)
            m_prefix = QStringLiteral("Light Color ");
    }
    return m_prefix;
}

QString CFillButton::GetDescription()
{
    const QString prefix = GetPrefix();
    switch (m_mode) {
    case kModeTexture:
        return prefix + m_texturePath;
    case kModeSolid:
        return prefix
             + QStringLiteral("RGB(%1, %2, %3)").arg(m_colour & 0xFF).arg((m_colour >> 8) & 0xFF).arg((m_colour >> 16) & 0xFF);
    case kModeRamp:
        return prefix + QStringLiteral("Ramp");
    default:
        return prefix;
    }
}

void CFillButton::UpdateToolTip()
{
    setToolTip(GetDescription());
}

void CFillButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tooltipShown) {
        m_tooltipShown = true;
        UpdateToolTip();
    }
    QPushButton::mouseMoveEvent(event);
}

CFillButton::CustomColours CFillButton::DefaultCustomColours()
{
    constexpr uint32_t half = 0x80;
    constexpr uint32_t full = 0xFF;
    constexpr uint32_t light = 0xC0;
    return {FillButtonRgb(0, 0, 0),       FillButtonRgb(full, full, full), FillButtonRgb(half, 0, 0),
            FillButtonRgb(0, half, 0),    FillButtonRgb(half, half, 0),    FillButtonRgb(0, 0, half),
            FillButtonRgb(half, 0, half), FillButtonRgb(0, half, half),    FillButtonRgb(light, light, light),
            FillButtonRgb(half, half, half), FillButtonRgb(full, 0, 0),    FillButtonRgb(0, full, 0),
            FillButtonRgb(full, full, 0), FillButtonRgb(0, 0, full),       FillButtonRgb(full, 0, full),
            FillButtonRgb(0, full, full)};
}

CFillButton::CustomColours CFillButton::GetCustomColors(int32_t set) const
{
    const orvia::ui::CCustomColourSets* sets = orvia::Service<orvia::ui::CCustomColourSets>();
    if (sets && (set == 0 || set == 1))
        return sets->Colours(set);
    return DefaultCustomColours();
}

void CFillButton::StoreCustomColors(int32_t set, const CustomColours& colours)
{
    if (orvia::ui::CCustomColourSets* sets = orvia::Service<orvia::ui::CCustomColourSets>())
        sets->Store(set, colours);
}

bool CFillButton::ChooseCommonColour()
{
    CustomColours custom = GetCustomColors(m_customSet);
    uint32_t chosen = m_colour;
    const bool accepted = m_colourChooser && m_colourChooser(m_colour, &custom, &chosen);
    StoreCustomColors(m_customSet, custom);
    if (accepted)
        SetColor(chosen);
    return accepted;
}

bool CFillButton::OnClicked()
{
    if (!isEnabled() || m_nonStillPreview || !orvia::Service<CTimelineDoc>())
        return false;
    if (m_mode == kModeSolid) {
        // The light colours and the buttons of no owner take the common
        // colour dialog; the picker-owned kinds open the colour picker,
        // whose OK tells the page (the click stays with the button).
        const bool common = m_ownerKind == kOwnerLightColour || m_ownerKind < 0 || m_ownerKind > kOwnerEdgeBorder;
        if (common) {
            const bool accepted = ChooseCommonColour();
            return !accepted && m_ownerKind == kOwnerLightColour;
        }
        if (IsPickerOwner(m_ownerKind))
            return RunColourPicker(true);
        return false;
    }
    if (m_mode == kModeTexture)
        return BrowseTexture();
    if (m_mode == kModeRamp && IsPickerOwner(m_ownerKind))
        return ShowRampPicker();
    return false;
}

bool CFillButton::IsPickerOwner(int32_t ownerKind)
{
    return ownerKind == kOwnerTextStyle || ownerKind == kOwnerTextColour || ownerKind == kOwnerSurfaceTexture
        || ownerKind == kOwnerOpacityColour || ownerKind == kOwnerEdgeBorder;
}

bool CFillButton::ShowRampPicker()
{
    if (!orvia::Service<CTimelineDoc>())
        return false;
    return RunColourPicker(false);
}

bool CFillButton::RunColourPicker(bool solid)
{
    orvia::ui::PickedColour current;
    current.solid = solid;
    current.bgr = m_colour;
    current.transparency = (1.0f - m_opacity) * 100.0f;
    current.anchors = m_mode == kModeTexture && m_subKind == kSubKindBackgroundRamp ? m_backgroundRamp : m_ramp;
    if (solid) {
        // One colour: the corners are that colour at the button's opacity.
        for (std::size_t corner = 0; corner < static_cast<std::size_t>(kAnchorCount); corner += 3) {
            current.anchors[corner].SetColor(m_colour);
            current.anchors[corner].alpha = static_cast<int32_t>(std::lround(m_opacity * kFillButtonOpaque));
            current.anchors[corner].inUse = 1;
        }
    }
    CColorDlg picker(window());
    // A swatch button's picker: its colour goes back to the button at OK,
    // not to the text style or the canvas selection; there is no Apply.
    picker.SetSelectionMode(false);
    picker.SetAttributeMode(true);
    picker.SetFillButtonMode(true);
    picker.LoadPicked(current);
    // The edge border's solid colour is shown opaque in all four corners.
    if (solid && m_ownerKind == kOwnerEdgeBorder)
        picker.SetCornerColors(m_colour);
    picker.SetCurrentColor(m_colour, true);
    if (m_colourAttributeKind != 0) {
        const orvia::ICurrentSurface* page = orvia::Service<orvia::ICurrentSurface>();
        orvia::ui::ColourAttributeTarget attribute;
        attribute.kind = m_colourAttributeKind;
        attribute.surface = page ? std::max(page->GetCurrentSurface(), 0) : 0;
        attribute.show = [this](uint32_t bgr) { SetColor(bgr); };
        picker.Target().SetAttributeTarget(std::move(attribute));
    }
    const int result = m_pickerRunner ? m_pickerRunner(picker) : picker.exec();
    if (result != QDialog::Accepted)
        return true;
    // The colour attribute's step, opened by the first edit, is filed now.
    if (picker.Target().HasAttributeTarget())
        picker.Target().ApplyToTarget(picker.Picked(), false, true);
    orvia::ui::CColorPickerTarget target;
    target.SetFillButton(this);
    target.SetTargetEffect(m_pickerEffect);
    target.FinishAtOk(picker.Picked());
    return true;
}

bool CFillButton::TakeRampFromColorPicker(const orvia::ui::PickedColour& colour)
{
    if (!orvia::Service<CTimelineDoc>())
        return false;
    // A solid swatch given one colour stays solid; given a ramp it shows the ramp.
    if (m_mode == kModeSolid && colour.solid) {
        SetOpacity(1.0f - colour.transparency * 0.01f);
        SetColor(colour.bgr);
        return true;
    }
    const std::unique_ptr<CBackground> background = orvia::ui::CColorPickerTarget::MakeBackground(colour, 0);
    if (m_mode == kModeTexture) {
        SetBackgroundRamp(background->GetAnchors().data(), static_cast<DrawingCasesDef>(background->GetDrawingCase()));
        update();
        return true;
    }
    DrawFill(background->GetAnchors().data(), kDrawCorners, false);
    return true;
}

void CFillButton::OnColorPickerOK()
{
    setEnabled(true);
    NotifyTextureChosen();
}

bool CFillButton::BrowseTexture()
{
    orvia::ui::CFileDialogMemory* memory = orvia::Service<orvia::ui::CFileDialogMemory>();
    if (memory && memory->IsDialogOpen()) {
        QApplication::beep();
        return false;
    }
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), window());
    dialog.SetFileKind(CMyFileDialog::kKindGraphic, true);
    if (!GetFillText().isEmpty())
        dialog.ResolveTypedPath(GetFillText());
    else if (!GetFillName().isEmpty())
        dialog.ResolveTypedPath(GetFillName());
    dialog.SetTextureSourceTitle();
    if (dialog.DoModal() != orvia::IDOK)
        return false;
    if (m_subKind != 0 && m_mode == kModeTexture)
        m_subKind = kSubKindReplaced;
    SetTexture(dialog.GetSelectedPath(), m_ownerValue, false);
    NotifyTextureChosen();
    return true;
}

void CFillButton::NotifyTextureChosen()
{
    if (m_textureChosen)
        m_textureChosen(this);
}

int CFillButton::OnDropAsset(const QMimeData& data)
{
    const std::optional<orvia::ui::DroppedAsset> asset = orvia::ui::ReadDroppedAsset(data);
    if (!asset)
        return 0;
    const QString texture = orvia::ui::DroppedTexturePath(*asset);
    const int32_t oldSubKind = m_subKind;
    if (m_subKind != 0 && m_mode == kModeTexture)
        m_subKind = kSubKindReplaced;
    if (!SetTexture(texture, m_ownerValue, false)) {
        orvia::PromptRequest request = orvia::PromptRequest::FromType(LastImageError(), orvia::MB_OK);
        request.caption = QStringLiteral("Cannot read texture file");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        if (m_mode == kModeTexture)
            m_subKind = oldSubKind;
    }
    NotifyTextureChosen();
    return 0;
}

void CFillButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_acceptsDrops && orvia::ui::HasDroppedAsset(*event->mimeData()))
        event->acceptProposedAction();
}

void CFillButton::dropEvent(QDropEvent* event)
{
    if (!m_acceptsDrops || !orvia::ui::HasDroppedAsset(*event->mimeData()))
        return;
    event->acceptProposedAction();
    OnDropAsset(*event->mimeData());
}

void CFillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawSwatch(painter, rect());
}

void CFillButton::DrawSwatch(QPainter& painter, const QRect& area)
{
    if (!m_swatch.isNull()) {
        painter.drawImage(area, m_swatch);
        return;
    }
    QRect inside = area;
    if (m_frame) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = area;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    }
    if (!m_still.isNull() && m_mode != kModeSolid) {
        if (m_fit)
            painter.drawImage(inside, m_still.scaled(inside.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            painter.drawImage(inside, m_still);
        return;
    }
    painter.fillRect(inside, FillButtonColour(m_brush));
}
