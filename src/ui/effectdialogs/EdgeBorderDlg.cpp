#include "ui/effectdialogs/EdgeBorderDlg.h"

#include "ui/dialogs/MyFileDialog.h"

#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/controls/FillButton.h"
#include "ui/effectdialogs/EdgeFillSwatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace orvia::edge;

namespace {

constexpr double kStrengthDisplay = 10.0;   // the Strength spin shows the value × 10
constexpr float kStrengthFromDisplay = 0.1f;
constexpr double kDefaultNear = 0.009;
constexpr double kDefaultFar = 100.0;
constexpr double kFineStep = 0.01;
constexpr double kCoarseStep = 0.5;
constexpr int32_t kMaxSteps = 2;
constexpr int kTipWidth = 400;
constexpr int kFineDecimals = 3;
constexpr uint32_t kAnnounceChange = 11;
constexpr int32_t kColourAttributes = 16;
// Corner k of a four-colour edge is colour sample 3k of its ramp.
constexpr size_t kCornerSampleStride = 3;

const char* const kTapItems[] = {"Three", "Five", "Seven"};
const char* const kSizeItems[] = {"256x256", "384x384", "512x512", "768x768", "1024x1024"};

bool IsTemplate(const CPrimitive* primitive)
{
    return dynamic_cast<const C3DTemplate*>(primitive) != nullptr;
}

// The near and far planes of the current scene's camera, which bound how far
// the edge may move in depth; the defaults without a camera.
struct CameraPlanes
{
    double nearPlane = kDefaultNear;
    double farPlane = kDefaultFar;
};

CameraPlanes CurrentCameraPlanes()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    const auto* camera = scene ? dynamic_cast<const CCameraPrimitive*>(scene->GetCamera()) : nullptr;
    if (!camera)
        return {};
    return {camera->GetNearPlane(), camera->GetFarPlane()};
}

} // namespace

C3DEdgeBorderDlg::C3DEdgeBorderDlg(QWidget* parent) : QDialog(parent)
{
    setModal(false);
    setObjectName(QString::number(kResourceId));
    BuildLayout();
    SetRanges();
    // Without an effect: the colours of the document's current text style,
    // else black.
    for (auto& corner : m_corners)
        corner = CornerColour{0, 255};
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>()) {
        EFFPAR style = document->GetCurrentTextEffects();
        LoadFromEffectPar(style, 0);
    }
    ShowCorners();
    // The image swatch offers a picture file to the effects.
    connect(m_imageSwatch, &QPushButton::clicked, this, [this] {
        const QString name
            = CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindGraphic, m_imageSwatch->GetFillText(), QString(), tr("Image"));
        if (!name.isEmpty())
            ChooseImage(name);
    });
}

// ---------------------------------------------------------------------------
// Controls

QDoubleSpinBox* C3DEdgeBorderDlg::MakeSpin(int id, int decimals, uint32_t code)
{
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QString::number(id));
    spin->setDecimals(decimals);
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, code] {
        if (!m_filling)
            Apply(code);
    });
    m_spins[id] = spin;
    return spin;
}

QCheckBox* C3DEdgeBorderDlg::MakeCheck(int id, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::number(id));
    connect(check, &QCheckBox::clicked, this, [this, id] {
        if (!m_filling)
            OnFlagClicked(id);
    });
    m_buttons[id] = check;
    return check;
}

QPushButton* C3DEdgeBorderDlg::MakeReset(int id, const QString& text, QDoubleSpinBox* spin, double value,
                                         uint32_t code)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setFlat(true);
    connect(button, &QPushButton::clicked, this, [this, spin, value, code] {
        {
            const QSignalBlocker quiet(spin);
            spin->setValue(value);
        }
        Apply(code);
    });
    m_buttons[id] = button;
    return button;
}

void C3DEdgeBorderDlg::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* edge = new QGroupBox(tr("3D Edge"), this);
    auto* edgeLayout = new QVBoxLayout(edge);
    edgeLayout->addWidget(MakeCheck(kEnabledAtFrameId, tr("Enabled at Frame")));

    auto* properties = new QGroupBox(tr("Properties"), edge);
    auto* rows = new QGridLayout(properties);
    rows->addWidget(new QLabel(tr("Blur"), properties), 0, 0, 1, 2);
    auto* stepsLabel = new QLabel(tr("Steps"), properties);
    stepsLabel->setToolTip(tr("Higher value affects rendering performance."));
    rows->addWidget(stepsLabel, 1, 0);
    QDoubleSpinBox* steps = MakeSpin(kStepsId, 0, kChangeSteps);
    steps->setToolTip(tr("Higher value affects rendering performance."));
    rows->addWidget(steps, 1, 1);
    rows->addWidget(new QLabel(tr("Strength"), properties), 2, 0);
    rows->addWidget(MakeSpin(kStrengthId, 0, kChangeStrength), 2, 1);
    rows->addWidget(new QLabel(tr("Softness"), properties), 3, 0);
    rows->addWidget(MakeSpin(kSoftnessId, kFineDecimals, kChangeSoftness), 3, 1);
    m_taps = new QComboBox(properties);
    m_taps->setObjectName(QString::number(kTapsId));
    for (const char* item : kTapItems)
        m_taps->addItem(tr(item));
    connect(m_taps, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Apply(kChangeTaps);
    });
    rows->addWidget(new QLabel(tr("Taps"), properties), 4, 0);
    rows->addWidget(m_taps, 4, 1);
    m_size = new QComboBox(properties);
    m_size->setObjectName(QString::number(kSizeId));
    for (const char* item : kSizeItems)
        m_size->addItem(QString::fromLatin1(item));
    connect(m_size, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Apply(kChangeSize);
    });
    rows->addWidget(new QLabel(tr("Size"), properties), 5, 0);
    rows->addWidget(m_size, 5, 1);
    rows->addWidget(MakeCheck(kApplyTextureId, tr("Apply Texture")), 6, 0, 1, 2);
    rows->addWidget(MakeCheck(kFixObtuseId, tr("Fix Obtuse Angle")), 7, 0, 1, 2);
    rows->addWidget(new QLabel(tr("Threshold"), properties), 8, 0);
    rows->addWidget(MakeSpin(kThresholdId, kFineDecimals, kChangeThreshold), 8, 1);

    auto* offset = new QGroupBox(tr("Offset"), edge);
    auto* offsets = new QGridLayout(offset);
    struct Axis
    {
        int spin;
        int reset;
        const char* name;
        double neutral;
        uint32_t code;
    };
    const Axis positions[] = {{kPositionXId, kResetPositionXId, "X", 0.0, kChangeOffsetX},
                              {kPositionYId, kResetPositionYId, "Y", 0.0, kChangeOffsetY},
                              {kPositionZId, kResetPositionZId, "Z", 0.0, kChangeOffsetZ}};
    const Axis scales[] = {{kScaleXId, kResetScaleXId, "X", 1.0, kChangeScaleX},
                           {kScaleYId, kResetScaleYId, "Y", 1.0, kChangeScaleY},
                           {kScaleZId, kResetScaleZId, "Z", 1.0, kChangeScaleZ}};
    int row = 0;
    for (const auto* group : {positions, scales}) {
        offsets->addWidget(new QLabel(group == positions ? tr("Position") : tr("Scale"), offset), row++, 0, 1, 2);
        for (int i = 0; i < 3; ++i) {
            const Axis& axis = group[i];
            QDoubleSpinBox* spin = MakeSpin(axis.spin, kFineDecimals, axis.code);
            offsets->addWidget(MakeReset(axis.reset, QString::fromLatin1(axis.name), spin, axis.neutral, axis.code),
                               row, 0);
            offsets->addWidget(spin, row++, 1);
        }
    }
    auto* top = new QHBoxLayout;
    top->addWidget(properties);
    top->addWidget(offset);
    edgeLayout->addLayout(top);

    auto* colour = new QGroupBox(tr("Color"), edge);
    auto* colourLayout = new QVBoxLayout(colour);
    m_colourSwatch = new CFillButton(colour);
    m_colourSwatch->setObjectName(QString::number(kColourSwatchId));
    m_colourSwatch->SetOwnerData(CFillButton::kOwnerEdgeBorder);
    m_colourSwatch->SetOnTextureChosen([this](CFillButton*) { TakeCornersFromSwatch(); });
    colourLayout->addWidget(m_colourSwatch);
    colourLayout->addWidget(MakeCheck(kBlendAlphaId, tr("Blend Parent Alpha")));
    auto* image = new QGroupBox(tr("Image"), edge);
    auto* imageLayout = new QVBoxLayout(image);
    imageLayout->addWidget(MakeCheck(kImageEnableId, tr("Enable")));
    m_imageSwatch = new CEdgeFillSwatch(image);
    m_imageSwatch->setObjectName(QString::number(kImageSwatchId));
    m_imageSwatch->setEnabled(false);
    imageLayout->addWidget(m_imageSwatch);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(colour);
    bottom->addWidget(image);
    edgeLayout->addLayout(bottom);
    layout->addWidget(edge);
}

void C3DEdgeBorderDlg::SetRanges()
{
    const QSignalBlocker quietTaps(m_taps);
    const QSignalBlocker quietSize(m_size);
    m_filling = true;
    const CameraPlanes planes = CurrentCameraPlanes();
    const double farther = -2.0 * (planes.farPlane + 10.0);
    const double nearer = planes.nearPlane + 10.0;
    struct Range
    {
        int id;
        double minimum, maximum, value, step, coarse;
    };
    const Range ranges[] = {
        {kStepsId, 0, kMaxSteps, 1, 1, 2},
        {kStrengthId, 0, 100, 10, 1, 5},
        {kPositionXId, -10, 10, 0, kFineStep, kCoarseStep},
        {kPositionYId, -10, 10, 0, kFineStep, kCoarseStep},
        {kPositionZId, farther, nearer, 0, kFineStep, kCoarseStep},
        {kScaleXId, -20, 20, 1, kFineStep, kCoarseStep},
        {kScaleYId, -20, 20, 1, kFineStep, kCoarseStep},
        {kScaleZId, -20, 20, 1, kFineStep, kCoarseStep},
        {kThresholdId, kMinThreshold, kMaxThreshold, 1, kFineStep, kCoarseStep},
        {kSoftnessId, kMinSoftness, 10, 5, kFineStep, kCoarseStep},
    };
    for (const Range& r : ranges) {
        QDoubleSpinBox* spin = m_spins.at(r.id);
        spin->setRange(r.minimum, r.maximum);
        spin->setSingleStep(r.step);
        spin->setValue(r.value);
    }
    m_taps->setCurrentIndex(-1);
    m_size->setCurrentIndex(0);
    m_filling = false;
}

QDoubleSpinBox* C3DEdgeBorderDlg::Spin(int id) const
{
    const auto it = m_spins.find(id);
    return it == m_spins.end() ? nullptr : it->second;
}

QAbstractButton* C3DEdgeBorderDlg::Button(int id) const
{
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QComboBox* C3DEdgeBorderDlg::Combo(int id) const
{
    return id == kTapsId ? m_taps : id == kSizeId ? m_size : nullptr;
}


void C3DEdgeBorderDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The panel never closes itself.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------
// Showing the effect

void C3DEdgeBorderDlg::SetEffect(C3DEdgeBorder* effect)
{
    m_effect = effect;
    m_colourSwatch->SetPickerEffect(effect);
    if (m_effect)
        Refresh();
}

int32_t C3DEdgeBorderDlg::RelativeFrame() const
{
    CPrimitive* owner = m_effect ? m_effect->GetOwner() : nullptr;
    CNode* node = owner ? owner->GetOwnerNode() : nullptr;
    return owner ? owner->GetCurrentFrame() - (node ? node->GetStartFrame() : 0) : 0;
}

bool C3DEdgeBorderDlg::IsActive() const
{
    return m_effect && RelativeFrame() >= m_effect->GetStartFrame();
}

void C3DEdgeBorderDlg::ApplyStepsMinimum()
{
    CPrimitive* owner = m_effect ? m_effect->GetOwner() : nullptr;
    // A hard edge (Steps 0) needs a 3D template's glyph rings.
    const bool hardAllowed = !owner || IsTemplate(owner);
    QDoubleSpinBox* steps = m_spins.at(kStepsId);
    const QSignalBlocker quiet(steps);
    steps->setMinimum(hardAllowed ? 0 : 1);
    if (!hardAllowed && m_effect && m_effect->GetSteps() < 1)
        m_effect->SetSteps(1);
}

void C3DEdgeBorderDlg::Refresh()
{
    if (!m_effect)
        return;
    m_filling = true;
    const QSignalBlocker quietTaps(m_taps);
    const QSignalBlocker quietSize(m_size);
    CPrimitive* owner = m_effect->GetOwner();
    m_effect->LoadParameters(owner ? owner->GetCurrentFrame() : 0);
    const bool active = IsActive();
    ApplyStepsMinimum();
    auto set = [this](int id, double value) {
        QDoubleSpinBox* spin = Spin(id);
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
    };
    set(kStepsId, m_effect->GetSteps());
    set(kStrengthId, m_effect->GetStrength() * kStrengthDisplay);
    set(kSoftnessId, m_effect->GetSoftness());
    set(kPositionXId, m_effect->GetOffset(0));
    set(kPositionYId, m_effect->GetOffset(1));
    set(kPositionZId, m_effect->GetOffset(2));
    set(kScaleXId, m_effect->GetScale(0));
    set(kScaleYId, m_effect->GetScale(1));
    set(kScaleZId, m_effect->GetScale(2));
    set(kThresholdId, m_effect->GetThreshold());
    Combo(kTapsId)->setCurrentIndex(PositionOfTaps(m_effect->GetTaps()));
    Combo(kSizeId)->setCurrentIndex(m_effect->GetSizeIndex());
    m_buttons.at(kEnabledAtFrameId)->setChecked(m_effect->IsEnabled());
    for (int32_t k = 0; k < 4; ++k)
        m_corners[static_cast<size_t>(k)] = m_effect->GetPackedCorner(k);
    ShowCorners();
    if (m_effect->IsImageEnabled()) {
        m_buttons.at(kImageEnableId)->setChecked(true);
        m_imageSwatch->SetImageName(m_effect->GetImageName());
    } else {
        m_buttons.at(kImageEnableId)->setChecked(false);
        m_imageSwatch->ClearFill();
    }
    m_buttons.at(kFixObtuseId)->setChecked(m_effect->GetFixObtuseAngle());
    m_buttons.at(kApplyTextureId)->setChecked(m_effect->GetApplyTexture());
    m_buttons.at(kBlendAlphaId)->setChecked(m_effect->GetBlendParentAlpha());
    UpdateEnabling(active);
    m_filling = false;
}

void C3DEdgeBorderDlg::UpdateEnabling(bool active)
{
    const bool on = active && m_buttons.at(kEnabledAtFrameId)->isChecked();
    m_buttons.at(kEnabledAtFrameId)->setEnabled(active);
    for (int id : {kStepsId, kStrengthId, kSoftnessId, kPositionXId, kPositionYId, kPositionZId, kScaleXId,
                   kScaleYId, kScaleZId})
        m_spins.at(id)->setEnabled(on);
    for (int id : {kImageEnableId, kFixObtuseId, kBlendAlphaId, kResetPositionXId, kResetPositionYId,
                   kResetPositionZId, kResetScaleXId, kResetScaleYId, kResetScaleZId})
        m_buttons.at(id)->setEnabled(on);
    m_taps->setEnabled(on);
    m_size->setEnabled(on);
    m_colourSwatch->setEnabled(on);
    m_imageSwatch->setEnabled(on);
    m_spins.at(kThresholdId)->setEnabled(m_buttons.at(kFixObtuseId)->isChecked());
    if (m_effect && m_effect->GetSteps() == 0) {
        // A hard edge has no blur: no Softness, Taps, Size or Scale.
        for (int id : {kSoftnessId, kScaleXId, kScaleYId, kScaleZId})
            m_spins.at(id)->setEnabled(false);
        m_taps->setEnabled(false);
        m_size->setEnabled(false);
    } else {
        // A soft edge has no rings: no obtuse-angle fix.
        m_buttons.at(kFixObtuseId)->setEnabled(false);
        m_spins.at(kThresholdId)->setEnabled(false);
    }
}

void C3DEdgeBorderDlg::ShowCorners()
{
    // Four equal corners show as one colour, else the corners as a ramp.
    bool same = true;
    for (const CornerColour& corner : m_corners)
        same = same && corner == m_corners[0];
    m_colourSwatch->SetOpacity(static_cast<float>(m_corners[0].alpha) / 255.0f);
    m_colourSwatch->SetColor(m_corners[0].packed);
    if (same)
        return;
    AnchorRamp ramp{};
    for (size_t k = 0; k < m_corners.size(); ++k) {
        AnchorInformation& anchor = ramp[k * kCornerSampleStride];
        anchor.SetColor(m_corners[k].packed);
        anchor.alpha = m_corners[k].alpha;
        anchor.inUse = 1;
    }
    m_colourSwatch->DrawFill(ramp.data(), kDrawCorners, false);
}

void C3DEdgeBorderDlg::TakeCornersFromSwatch()
{
    std::array<CornerColour, 4> corners{};
    for (size_t k = 0; k < corners.size(); ++k) {
        if (m_colourSwatch->Mode() == CFillButton::kModeRamp) {
            const AnchorInformation& anchor = m_colourSwatch->Ramp()[k * kCornerSampleStride];
            corners[k] = CornerColour{anchor.Color(), anchor.alpha};
        } else {
            corners[k] = CornerColour{m_colourSwatch->Colour(),
                                      static_cast<int32_t>(std::lround(m_colourSwatch->Opacity() * 255.0f))};
        }
    }
    SetCornerColours(corners);
}

void C3DEdgeBorderDlg::SetCornerColours(const std::array<CornerColour, 4>& corners)
{
    m_corners = corners;
    ShowCorners();
    Apply(kChangeColour);
}

void C3DEdgeBorderDlg::LoadFromEffectPar(EFFPAR& record, int32_t index)
{
    if (index < kTemplateEdge)
        record.CopyEdge(index, kTemplateEdge);
    if (record.fourColorMode != 0) {
        // The four corners are the edge ramp's anchors 0, 3, 6 and 9, as the
        // colour picker's twelve samples give them.
        for (size_t k = 0; k < m_corners.size(); ++k) {
            const AnchorInformation& anchor = record.edgeRamp[kTemplateEdge][k * kCornerSampleStride];
            m_corners[k] = CornerColour{anchor.Color(), anchor.alpha};
        }
    } else {
        const uint32_t colour = record.EdgeColorWithAlpha(kTemplateEdge);
        // One edge colour for all four corners.
        for (auto& corner : m_corners)
            corner = CornerColour{colour & 0x00FFFFFFu, static_cast<int32_t>(colour >> 24)};
    }
    ShowCorners();
}

// ---------------------------------------------------------------------------
// Writing the effects

EdgeParamRecord C3DEdgeBorderDlg::RecordFromControls() const
{
    EdgeParamRecord record;
    for (size_t k = 0; k < 4; ++k) {
        const CornerColour& corner = m_corners[k];
        record.red[k] = static_cast<float>((corner.packed & 0xFF) * kByteScale);
        record.green[k] = static_cast<float>(((corner.packed >> 8) & 0xFF) * kByteScale);
        record.blue[k] = static_cast<float>(((corner.packed >> 16) & 0xFF) * kByteScale);
        record.alpha[k] = static_cast<float>(corner.alpha) / 255.0f;
    }
    CPrimitive* owner = m_effect ? m_effect->GetOwner() : nullptr;
    record.frame = owner ? owner->GetCurrentFrame() : -1;
    record.strength = static_cast<float>(m_spins.at(kStrengthId)->value()) * kStrengthFromDisplay;
    record.offset = {static_cast<float>(m_spins.at(kPositionXId)->value()),
                     static_cast<float>(m_spins.at(kPositionYId)->value()),
                     static_cast<float>(m_spins.at(kPositionZId)->value())};
    record.scale = {static_cast<float>(m_spins.at(kScaleXId)->value()),
                    static_cast<float>(m_spins.at(kScaleYId)->value()),
                    static_cast<float>(m_spins.at(kScaleZId)->value())};
    record.softness = static_cast<float>(m_spins.at(kSoftnessId)->value());
    record.enabled = m_buttons.at(kEnabledAtFrameId)->isChecked() ? 1 : 0;
    return record;
}

void C3DEdgeBorderDlg::OnFlagClicked(int id)
{
    if (!m_effect)
        return;
    const bool checked = m_buttons.at(id)->isChecked();
    switch (id) {
    case kFixObtuseId:
        for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects())
            effect->SetFixObtuseAngle(checked);
        Apply(kChangeFixObtuse);
        break;
    case kBlendAlphaId:
        for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects())
            effect->SetBlendParentAlpha(checked);
        Apply(kChangeBlendAlpha);
        break;
    case kApplyTextureId:
        for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects())
            effect->SetApplyTexture(checked);
        Apply(kChangeApplyTexture);
        break;
    case kEnabledAtFrameId:
        Apply(kChangeEnabled);
        break;
    case kImageEnableId:
        if (!checked) {
            ClearImage();
            Apply(kChangeImage);
        } else if (m_imageSwatch->GetFillText().isEmpty()) {
            ClearImage();
        }
        break;
    default:
        break;
    }
}

void C3DEdgeBorderDlg::ClearImage()
{
    if (!m_effect)
        return;
    {
        const QSignalBlocker quiet(m_buttons.at(kImageEnableId));
        m_buttons.at(kImageEnableId)->setChecked(false);
    }
    m_imageSwatch->ClearFill();
    for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects())
        effect->SetImage(QString());
}

void C3DEdgeBorderDlg::ChooseImage(const QString& name)
{
    if (!m_effect)
        return;
    m_imageSwatch->SetImageName(name);
    bool taken = false;
    for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects()) {
        const bool took = effect && effect->SetImage(name);
        if (!took && !taken && !name.isEmpty()) {
            orvia::PromptRequest request;
            request.text = name + QStringLiteral(" could not be applied");
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
            break;
        }
        taken = taken || took;
    }
    {
        const QSignalBlocker quiet(m_buttons.at(kImageEnableId));
        m_buttons.at(kImageEnableId)->setChecked(taken);
    }
    Apply(kChangeImage);
}

void C3DEdgeBorderDlg::Apply(uint32_t code)
{
    if (!m_effect || !IsActive())
        return;
    const EdgeParamRecord record = RecordFromControls();
    const bool keyable = IsKeyableChange(code);
    for (C3DEdgeBorder* effect : m_effect->CollectSameSlotEffects()) {
        CPrimitive* owner = effect->GetOwner();
        if (!owner)
            continue;
        auto* templ = dynamic_cast<C3DTemplate*>(owner);
        int32_t group = kNoGroup;
        if (keyable) {
            EdgeParamRecord own = record;
            own.frame = owner->GetCurrentFrame();
            group = effect->ComparePanel(own);
            effect->SetStrength(record.strength);
            for (int32_t axis = 0; axis < 3; ++axis) {
                effect->SetOffset(axis, record.offset[static_cast<size_t>(axis)]);
                effect->SetScale(axis, record.scale[static_cast<size_t>(axis)]);
            }
            effect->SetSoftness(record.softness);
            effect->SetEnabled(record.enabled != 0);
            if (templ) {
                for (int32_t k = 0; k < 4; ++k)
                    effect->SetCornerColour(k, m_corners[static_cast<size_t>(k)]);
            }
            if (group != kNoGroup)
                effect->SetKeys(group, own.frame);
        }
        effect->SetSteps(static_cast<int32_t>(std::trunc(m_spins.at(kStepsId)->value())));
        effect->SetThreshold(static_cast<float>(m_spins.at(kThresholdId)->value()));
        effect->SetTaps(TapsOfPosition(m_taps->currentIndex()));
        effect->SetSizeIndex(m_size->currentIndex());
        CNode* node = owner->GetOwnerNode();
        const int32_t relative = owner->GetCurrentFrame() - (node ? node->GetStartFrame() : 0);
        if (templ && ((group != kNoGroup && relative == effect->GetStartFrame()) || (code & kRingChanges) != 0))
            templ->UpdateEdges(effect, C3DTemplate::kEdgeAdded);
        Announce(*effect, group, code);
    }
    if (m_effect && !m_filling) {
        m_filling = true;
        UpdateEnabling(IsActive());
        m_filling = false;
    }
}

void C3DEdgeBorderDlg::Announce(C3DEdgeBorder& effect, int32_t group, uint32_t code)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    CNode* node = effect.GetOwnerNode();
    if (!document || !m_recordChanges || !node)
        return;
    if (group == kAllGroups) {
        for (int32_t id = effect.GetFirstAttribute(); id < effect.GetAttributeBlockEnd(); ++id)
            document->UpdateViews(nullptr, node, static_cast<uint32_t>(id), kAnnounceChange);
        return;
    }
    const int32_t attribute = effect.GetAttributeForChange(code);
    if (attribute < 0) {
        document->UpdateAllViews(kAnnounceChange, node);
    } else if (attribute == effect.GetFirstAttribute()) {
        for (int32_t id = attribute; id < attribute + kColourAttributes; ++id)
            document->UpdateViews(nullptr, node, static_cast<uint32_t>(id), kAnnounceChange);
    } else {
        document->UpdateViews(nullptr, node, static_cast<uint32_t>(attribute), kAnnounceChange);
    }
}
