// The surface page's state, records and edit handlers: what each control
// writes into the current surface's record and which code it reports.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/FillButton.h"
#include "ui/controls/SpinEditBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

using namespace orvia::ui::surface;

namespace {

constexpr double kSurfacePagePercent = 100.0;
constexpr uint32_t kSurfacePageCodeShift = 16;
constexpr uint32_t kSurfacePageSurfaceMask = 0xFFFF;

int32_t SurfacePageTruncated(double value)
{
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

} // namespace

const SurfacePageSpin kSurfacePageSpins[11] = {
    {CSurfacePropPage::kXOffset, CSurfacePropPage::kXOffsetButton, kCodeXOffset, 0.0, "X Offset"},
    {CSurfacePropPage::kYOffset, CSurfacePropPage::kYOffsetButton, kCodeYOffset, 0.0, "Y Offset"},
    {CSurfacePropPage::kXScale, CSurfacePropPage::kXScaleButton, kCodeXScale, 1.0, "&X Scale"},
    {CSurfacePropPage::kYScale, CSurfacePropPage::kYScaleButton, kCodeYScale, 1.0, "&Y Scale"},
    {CSurfacePropPage::kXCentre, CSurfacePropPage::kXCentreButton, kCodeXCentre, 0.0, "X Center"},
    {CSurfacePropPage::kYCentre, CSurfacePropPage::kYCentreButton, kCodeYCentre, 0.0, "Y Center"},
    {CSurfacePropPage::kRotation, CSurfacePropPage::kRotationButton, kCodeRotation, 0.0, "&Rotate"},
    {CSurfacePropPage::kTextureAlpha, CSurfacePropPage::kTextureAlphaButton, kCodeTextureTransparency,
     CSurfacePropPage::kAlphaReset, "Alpha"},
    {CSurfacePropPage::kBlur, CSurfacePropPage::kBlurButton, kCodeBlur, 0.0, "Blur"},
    {CSurfacePropPage::kDiffuseAlpha, CSurfacePropPage::kControlCount, kCodeDiffuseTransparency, 0.0, "Alpha"},
    {CSurfacePropPage::kShininess, CSurfacePropPage::kControlCount, kCodeShininess, 0.0, "Shininess"},
};

QComboBox* CSurfacePropPage::Controls::Combo(SurfaceControl id) const
{
    return static_cast<QComboBox*>(widgets[static_cast<size_t>(id)]);
}

QCheckBox* CSurfacePropPage::Controls::Check(SurfaceControl id) const
{
    return static_cast<QCheckBox*>(widgets[static_cast<size_t>(id)]);
}

orvia::ui::CSpinEdit* CSurfacePropPage::Controls::Spin(SurfaceControl id) const
{
    return static_cast<orvia::ui::CSpinEdit*>(widgets[static_cast<size_t>(id)]);
}

QPushButton* CSurfacePropPage::Controls::Button(SurfaceControl id) const
{
    return static_cast<QPushButton*>(widgets[static_cast<size_t>(id)]);
}

QLabel* CSurfacePropPage::Controls::Label(SurfaceControl id) const
{
    return static_cast<QLabel*>(widgets[static_cast<size_t>(id)]);
}

CFillButton* CSurfacePropPage::Controls::Swatch(SurfaceControl id) const
{
    return static_cast<CFillButton*>(widgets[static_cast<size_t>(id)]);
}

QSpinBox* CSurfacePropPage::Controls::Arrows() const
{
    return static_cast<QSpinBox*>(widgets[kTextureArrows]);
}

CSurfacePropPage::CSurfacePropPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_controls(std::make_unique<Controls>())
{
    setWindowTitle(QStringLiteral("Surface"));
    Build();
    Refresh();
}

CSurfacePropPage::~CSurfacePropPage()
{
    // The application withdraws the page's services before the page goes;
    // a page that is still installed withdraws itself.
    if (orvia::Service<orvia::views::ISurfacePage>() == this)
        orvia::InstallService<orvia::views::ISurfacePage>(nullptr);
    if (orvia::Service<orvia::ICurrentSurface>() == this)
        orvia::InstallService<orvia::ICurrentSurface>(nullptr);
}

QWidget* CSurfacePropPage::Control(SurfaceControl id) const
{
    return id >= 0 && id < kControlCount ? m_controls->widgets[static_cast<size_t>(id)] : nullptr;
}

SurfaceRecord* CSurfacePropPage::CurrentRecord()
{
    if (m_surface < 0 || static_cast<size_t>(m_surface) >= m_records.size())
        return nullptr;
    return &m_records[static_cast<size_t>(m_surface)];
}

bool CSurfacePropPage::SetPrimitive(CPrimitive* primitive)
{
    if (primitive != m_primitive)
        m_channel = 0;
    m_primitive = primitive;
    m_surface = ValidSurfaceIndex(primitive, m_surface);
    if (primitive)
        m_controls->filter.SetPacked(static_cast<unsigned>(primitive->GetIntProperty(true)));
    // "Metadata" needs a texture: a surface, or a 2D image as a whole.
    if (QWidget* metadata = Control(kMetadata))
        metadata->setEnabled(primitive &&
                             (m_surface >= 1 || primitive->GetTypeId() == orvia::ptype::Image2D));
    Refresh();
    return true;
}

bool CSurfacePropPage::IsLocked() const
{
    return m_controls->Check(kLock)->isChecked();
}

void CSurfacePropPage::SetCurrentSurface(int32_t surface)
{
    if (IsLocked())
        return;
    m_surface = m_primitive ? ValidSurfaceIndex(m_primitive, surface) : std::max(0, surface);
    Refresh();
}

void CSurfacePropPage::Report(int32_t code)
{
    const auto word = static_cast<int32_t>((static_cast<uint32_t>(code) << kSurfacePageCodeShift) |
                                           (static_cast<uint32_t>(m_surface) & kSurfacePageSurfaceMask));
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(up)) {
            sheet->Report(this, word);
            return;
        }
    }
}

void CSurfacePropPage::OnSpinEdited(int32_t code, double value)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record || !m_primitive)
        return;
    switch (code) {
    case kCodeShininess: record->shininess = SurfacePageTruncated(value); break;
    case kCodeDiffuseTransparency: record->diffuseTransparency = SurfacePageTruncated(value); break;
    case kCodeTextureTransparency:
        record->textureTransparency = kSurfacePagePercent - SurfacePageTruncated(value);
        break;
    case kCodeXScale: record->xScale = value; break;
    case kCodeYScale: record->yScale = value; break;
    case kCodeXOffset: record->xOffset = value; break;
    case kCodeYOffset: record->yOffset = value; break;
    case kCodeRotation: record->rotation = value; break;
    case kCodeXCentre: record->xCentre = value; break;
    case kCodeYCentre: record->yCentre = value; break;
    case kCodeBlur: record->blur = value; break;
    default: return;
    }
    Report(code);
}

void CSurfacePropPage::OnResetButton(int32_t code)
{
    for (const SurfacePageSpin& spin : kSurfacePageSpins) {
        if (spin.code == code && spin.button != kControlCount) {
            OnSpinEdited(code, spin.reset);
            Refresh();
            return;
        }
    }
}

void CSurfacePropPage::OnModeChosen(int row)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record)
        return;
    record->textureMode = ModeFromText(m_controls->Combo(kModeList)->itemText(row));
    m_controls->Spin(kTextureAlpha)->setEnabled(record->textureMode == kModeFade);
    Report(kCodeTextureMode);
}

void CSurfacePropPage::OnMappingChosen(int row)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record)
        return;
    record->mapping = MappingOfRow(row);
    Report(kCodeMapping);
}

void CSurfacePropPage::OnGenerateChosen(int row)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record)
        return;
    record->generate = GenerateOfRow(row);
    Report(kCodeGenerate);
}

void CSurfacePropPage::OnTilingChosen(int row)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record)
        return;
    record->tiling = m_controls->Combo(kTilingList)->itemData(row).toInt();
    Report(kCodeTiling);
}

void CSurfacePropPage::OnSurfaceChosen(int row)
{
    if (m_showing)
        return;
    const int32_t count = m_primitive ? m_primitive->GetSurfaceCount() : 0;
    const int32_t surface = m_controls->Combo(kSurfaceList)->itemData(row).toInt();
    if (row >= 0 && surface < count + 1) {
        m_surface = surface;
        Refresh();
    }
    if (m_controls->Check(kHighlight)->isChecked())
        RepaintCanvas();
}

void CSurfacePropPage::OnChannelChosen(int row)
{
    if (m_showing || row < 0)
        return;
    m_channel = row;
    Refresh();
}

void CSurfacePropPage::OnTextureMoved(int32_t target)
{
    if (m_showing || !m_primitive)
        return;
    QSpinBox* arrows = m_controls->Arrows();
    target = std::clamp(target, arrows->minimum(), arrows->maximum());
    if (target == m_channel)
        return;
    m_primitive->MoveTextureChannelKeys(m_surface, m_channel, target);
    RepaintCanvas();
    m_channel = target;
    Refresh();
}

void CSurfacePropPage::OnFlipOrWrap(int32_t code)
{
    SurfaceRecord* record = CurrentRecord();
    if (m_showing || !record)
        return;
    record->flipHorizontal = m_controls->Check(kFlipHorizontal)->isChecked() ? 1 : 0;
    record->flipVertical = m_controls->Check(kFlipVertical)->isChecked() ? 1 : 0;
    record->wrap = m_controls->Check(kWrap)->isChecked() ? 1 : 0;
    Report(code);
    if (code == kCodeWrap)
        Refresh();
}

void CSurfacePropPage::OnFilterChanged()
{
    if (m_showing || !m_primitive)
        return;
    const auto unit = static_cast<unsigned>(std::clamp(m_channel, 0, static_cast<int32_t>(CTexFilter::kUnitCount) - 1));
    CTexFilter& filter = m_controls->filter;
    filter.SetFilter(m_controls->Combo(kMinifyList)->currentData().toUInt(), unit);
    filter.SetMagFilter(m_controls->Combo(kMagnifyList)->currentData().toUInt(), unit);
    filter.SetAnisotropy(static_cast<float>(std::lround(m_controls->Combo(kAnisotropyList)->currentData().toDouble())),
                         unit);
    m_primitive->SetIntProperty(static_cast<int32_t>(filter.GetPacked()), true, m_channel);
    RepaintCanvas();
}

void CSurfacePropPage::RepaintCanvas()
{
    if (orvia::ICanvasView* view = orvia::Service<orvia::ICanvasView>())
        view->DrawNow();
}
