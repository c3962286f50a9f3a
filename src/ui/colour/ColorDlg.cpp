// The colour picker: construction, layout, the colour edits, the modes and
// the dialog's ending (OK, Cancel, Apply). The palette side is in
// ColorDlgPalette.cpp, the ramp's anchors in ColorDlgRamp.cpp, the
// legal-colour test in ColorDlgLegal.cpp.

#include "ui/colour/ColorDlg.h"

#include "core/types/ColorHls240.h"
#include "mainframe/MainFrame.h"
#include "objects2d/background/Background.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "ui/colour/Anchor.h"
#include "ui/colour/ColorDlgPrivate.h"
#include "ui/colour/ColorQuad.h"
#include "ui/colour/ColorSample.h"
#include "ui/colour/GradSample.h"
#include "ui/colour/LumSel.h"
#include "ui/colour/PalElem.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

using orvia::ui::ColorDlgState;

namespace {

constexpr int kDlgWidth = 550;
constexpr int kDlgHeight = 430;
constexpr int kDlgByteTop = 255;
constexpr int kDlgHueTop = 239;
constexpr int kDlgSatTop = 240;
constexpr int kDlgPercentTop = 100;
constexpr int kDlgEditTop = 999;
constexpr int kDlgStandInWidth = 1024;
constexpr int kDlgStandInHeight = 768;
constexpr int kDlgPlacementDrop = 10;

// The groups of the dialog, in its client pixels.
const QRect kDlgModeGroup(10, 8, 250, 60);
const QRect kDlgRampGroup(10, 72, 250, 170);
const QRect kDlgColourGroup(270, 8, 270, 312);

int32_t DlgComponent(int32_t value)
{
    return value < 0 || value > kDlgByteTop ? kDlgByteTop : value;
}

int32_t DlgTransparencyOf(int32_t alpha)
{
    return ((kDlgByteTop - alpha) * kDlgPercentTop) / kDlgByteTop;
}

// A number edit with its label, at `at` in the dialog.
QSpinBox* DlgEdit(QWidget* parent, const QString& label, const QPoint& at, int labelWidth)
{
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(at.x(), at.y(), labelWidth, 22);
    auto* edit = new QSpinBox(parent);
    edit->setRange(0, kDlgEditTop);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setGeometry(at.x() + labelWidth, at.y(), 44, 22);
    caption->setBuddy(edit);
    return edit;
}

} // namespace

CColorDlg::CColorDlg(QWidget* parent) : QDialog(parent), m_state(std::make_unique<ColorDlgState>())
{
    m_state->modal = true;
    Construct(0, 0, 0, kDlgByteTop);
}

CColorDlg::CColorDlg(QWidget* parent, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t)
    : QDialog(parent), m_state(std::make_unique<ColorDlgState>())
{
    Construct(DlgComponent(red), DlgComponent(green), DlgComponent(blue), alpha);
}

CColorDlg::~CColorDlg() = default;

void CColorDlg::Construct(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    ColorDlgState& s = *m_state;
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
        s.palettes = &frame->GetPalettes();
        s.mainFrameStore = true;
    }
    s.red = red;
    s.green = green;
    s.blue = blue;
    s.transparency = DlgTransparencyOf(std::clamp(alpha, 0, kDlgByteTop));
    s.savedColour = s.Colour();
    RecomputeHsl();
    s.drawingCase = s.anchors.DrawingCase();
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QStringLiteral("ColorSelect"));
    setModal(s.modal);
    Build();
    RefreshEdits();
}

void CColorDlg::Build()
{
    ColorDlgState& s = *m_state;
    setFixedSize(kDlgWidth, kDlgHeight);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    mode->setGeometry(kDlgModeGroup);
    auto* ramp = new QRadioButton(QStringLiteral("Ra&mp"), this);
    ramp->setGeometry(kDlgModeGroup.left() + 12, kDlgModeGroup.top() + 24, 110, 24);
    auto* solid = new QRadioButton(QStringLiteral("Solid &Color"), this);
    solid->setGeometry(kDlgModeGroup.left() + 125, kDlgModeGroup.top() + 24, 110, 24);
    s.buttons[kIdRamp] = ramp;
    s.buttons[kIdSolid] = solid;
    connect(ramp, &QRadioButton::clicked, this, [this] { OnModeRadio(true); });
    connect(solid, &QRadioButton::clicked, this, [this] { OnModeRadio(false); });

    s.rampGroup = new QGroupBox(QStringLiteral("Ramp / Gradient"), this);
    s.rampGroup->setGeometry(kDlgRampGroup);
    s.colourGroup = new QGroupBox(QStringLiteral("Color"), this);
    s.colourGroup->setGeometry(kDlgColourGroup);
    s.rampGroup->lower();
    s.colourGroup->lower();
    mode->lower();

    // The quad, the sample and the luminance bar.
    const int quadSide = (kDlgColourGroup.width() * 65) / 100;
    s.quadRect = QRect(kDlgColourGroup.left() + 15, kDlgColourGroup.top() + 20, quadSide, quadSide);
    s.quad = new CColorQuad(this);
    s.quad->setGeometry(s.quadRect);
    s.sample = new CColorSample(this);
    s.sample->setGeometry(s.quadRect.left(), s.quadRect.bottom() + 1 + 10, 70, 50);
    s.lumBar = new CLumSel(this);
    s.lumBar->setGeometry(s.quadRect.right() + 1 + 20, s.quadRect.top(), CLumSel::kWidth, quadSide);

    // The ramp rectangle and its preview.
    const int rampWidth = kDlgRampGroup.width();
    s.rampRect = QRect(kDlgRampGroup.left() + rampWidth / 5, kDlgRampGroup.top() + 35, (3 * rampWidth) / 5,
                       kDlgRampGroup.height() - 70);
    s.preview = new CGradSample(this);
    s.preview->setGeometry(s.rampRect);

    // The edits.
    const int editsTop = s.quadRect.bottom() + 1 + 10;
    const int hslLeft = s.quadRect.left() + 80;
    const int rgbLeft = hslLeft + 88;
    s.edits[kIdHue] = DlgEdit(this, QStringLiteral("Hu&e:"), {hslLeft, editsTop}, 40);
    s.edits[kIdSat] = DlgEdit(this, QStringLiteral("&Sat:"), {hslLeft, editsTop + 26}, 40);
    s.edits[kIdLum] = DlgEdit(this, QStringLiteral("&Lum:"), {hslLeft, editsTop + 52}, 40);
    s.edits[kIdRed] = DlgEdit(this, QStringLiteral("Re&d:"), {rgbLeft, editsTop}, 44);
    s.edits[kIdGreen] = DlgEdit(this, QStringLiteral("&Green:"), {rgbLeft, editsTop + 26}, 44);
    s.edits[kIdBlue] = DlgEdit(this, QStringLiteral("Bl&ue:"), {rgbLeft, editsTop + 52}, 44);
    s.edits[kIdTransEdit] = DlgEdit(this, QStringLiteral("&Trans:"), {s.quadRect.left(), editsTop + 80}, 44);
    for (const auto& [id, edit] : s.edits) {
        const int editId = id;
        connect(edit, &QSpinBox::valueChanged, this, [this, editId] { OnEdit(editId); });
    }
    s.slider = new QSlider(Qt::Horizontal, this);
    s.slider->setRange(0, kDlgPercentTop);
    s.slider->setGeometry(s.quadRect.left() + 95, editsTop + 80, 150, 22);
    connect(s.slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_state->refreshing)
            m_state->edits[kIdTransEdit]->setValue(value);
    });

    auto* hot = new QCheckBox(QStringLiteral("&Hot Color Test"), this);
    hot->setGeometry(kDlgColourGroup.left(), kDlgColourGroup.bottom() + 6, 150, 24);
    s.buttons[kIdHotTest] = hot;
    connect(hot, &QCheckBox::toggled, this, [this](bool on) { m_state->hotColourTest = on; });

    auto* pick = new QPushButton(QStringLiteral("Pic&k Up Color"), this);
    pick->setCheckable(true);
    pick->setGeometry(kDlgColourGroup.left(), kDlgColourGroup.bottom() + 34, 130, 26);
    s.buttons[kIdPickUp] = pick;
    connect(pick, &QPushButton::toggled, this, [this](bool down) { OnPickUpToggled(down); });
    auto* apply = new QPushButton(QStringLiteral("&Apply"), this);
    apply->setGeometry(kDlgColourGroup.left() + 140, kDlgColourGroup.bottom() + 34, 130, 26);
    s.buttons[kIdApply] = apply;
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(kDlgColourGroup.left(), kDlgHeight - 36, 130, 26);
    ok->setDefault(true);
    s.buttons[kIdOk] = ok;
    connect(ok, &QPushButton::clicked, this, &CColorDlg::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(kDlgColourGroup.left() + 140, kDlgHeight - 36, 130, 26);
    s.buttons[kIdCancel] = cancel;
    connect(cancel, &QPushButton::clicked, this, &CColorDlg::reject);

    BuildPaletteSide();
    SyncAnchorWindows();
    ShowModeRadios();
}

// ---- the colour ----

bool CColorDlg::IsSolid() const { return m_state->solid; }
int32_t CColorDlg::Red() const { return m_state->red; }
int32_t CColorDlg::Green() const { return m_state->green; }
int32_t CColorDlg::Blue() const { return m_state->blue; }
int32_t CColorDlg::Hue() const { return m_state->hue; }
int32_t CColorDlg::Saturation() const { return m_state->saturation; }
int32_t CColorDlg::Luminance() const { return m_state->luminance; }
int32_t CColorDlg::Transparency() const { return m_state->transparency; }
uint32_t CColorDlg::Colour() const { return m_state->Colour(); }

void CColorDlg::RecomputeHsl()
{
    ColorDlgState& s = *m_state;
    const orvia::Hls240 hls = orvia::RGBToHLS240(s.red, s.green, s.blue);
    s.hue = hls.hue;
    s.saturation = hls.saturation;
    s.luminance = hls.lightness;
}

void CColorDlg::RecomputeRgb()
{
    ColorDlgState& s = *m_state;
    const orvia::Rgb255 rgb = orvia::HslToRgb(s.hue, s.saturation, s.luminance);
    s.red = rgb.red;
    s.green = rgb.green;
    s.blue = rgb.blue;
}

void CColorDlg::RefreshEdits()
{
    ColorDlgState& s = *m_state;
    if (s.edits.empty())
        return;
    s.refreshing = true;
    s.edits[kIdRed]->setValue(s.red);
    s.edits[kIdGreen]->setValue(s.green);
    s.edits[kIdBlue]->setValue(s.blue);
    s.edits[kIdHue]->setValue(s.hue);
    s.edits[kIdSat]->setValue(s.saturation);
    s.edits[kIdLum]->setValue(s.luminance);
    s.edits[kIdTransEdit]->setValue(s.transparency);
    s.slider->setValue(s.transparency);
    s.refreshing = false;
}

void CColorDlg::RepaintColour()
{
    ColorDlgState& s = *m_state;
    s.sample->update();
    s.quad->update();
    s.lumBar->update();
}

void CColorDlg::RepaintRamp()
{
    ColorDlgState& s = *m_state;
    for (CAnchor* anchor : s.anchorWindows) {
        if (anchor)
            anchor->update();
    }
    s.preview->update();
}

void CColorDlg::ColourEdited()
{
    ColorDlgState& s = *m_state;
    RefreshEdits();
    RepaintColour();
    if (!s.solid) {
        s.anchors.SetColour(s.currentAnchor, s.Colour());
        RepaintRamp();
        s.legal[static_cast<size_t>(s.currentPage)][kWorkingEntry] = false;
    }
    ApplyToTarget(false, false);
}

void CColorDlg::OnEdit(int id)
{
    ColorDlgState& s = *m_state;
    if (s.refreshing)
        return;
    const int value = s.edits[id]->value();
    switch (id) {
    case kIdRed:
        s.red = std::min(value, kDlgByteTop);
        break;
    case kIdGreen:
        s.green = std::min(value, kDlgByteTop);
        break;
    case kIdBlue:
        s.blue = std::min(value, kDlgByteTop);
        break;
    case kIdHue:
        s.hue = std::min(value, kDlgHueTop);
        break;
    case kIdSat:
        s.saturation = std::min(value, kDlgSatTop);
        break;
    case kIdLum:
        s.luminance = std::min(value, kDlgSatTop);
        break;
    case kIdTransEdit:
        OnTransparencyEdited();
        return;
    default:
        return;
    }
    if (id == kIdRed || id == kIdGreen || id == kIdBlue)
        RecomputeHsl();
    else
        RecomputeRgb();
    ColourEdited();
}

void CColorDlg::OnTransparencyEdited()
{
    ColorDlgState& s = *m_state;
    s.transparency = std::min(s.edits[kIdTransEdit]->value(), kDlgPercentTop);
    RefreshEdits();
    s.sample->update();
    if (!s.solid) {
        s.anchors.SetAlpha(s.currentAnchor, kDlgByteTop - static_cast<int32_t>(s.transparency * 255.0 * 0.01));
        RepaintRamp();
        s.legal[static_cast<size_t>(s.currentPage)][kWorkingEntry] = false;
    }
    ApplyToTarget(false, false);
    RefreshTargetElements();
}

void CColorDlg::RefreshTargetElements() { m_state->target.RefreshTargetElements(-1, -1); }

void CColorDlg::SetHsl(int32_t hue, int32_t saturation, int32_t luminance)
{
    ColorDlgState& s = *m_state;
    s.hue = std::clamp(hue, 0, kDlgHueTop);
    s.saturation = std::clamp(saturation, 0, kDlgSatTop);
    s.luminance = std::clamp(luminance, 0, kDlgSatTop);
    RecomputeRgb();
    ColourEdited();
}

void CColorDlg::SetTransparency(int32_t percent)
{
    m_state->edits[kIdTransEdit]->setValue(std::clamp(percent, 0, kDlgEditTop));
    OnTransparencyEdited();
}

void CColorDlg::SetColor(uint32_t colour, int32_t alpha, const AnchorInformation* ramp)
{
    ColorDlgState& s = *m_state;
    if (ramp) {
        SetSolid(false);
        AnchorRamp records{};
        std::copy(ramp, ramp + kAnchorCount, records.begin());
        s.anchors.LoadRecords(records);
        if (!s.anchors.Exists(s.currentAnchor))
            s.currentAnchor = 0;
        SyncAnchorWindows();
        UpdateDrawingCase();
        RepaintRamp();
        RefreshPalette();
        return;
    }
    SetSolid(true);
    s.red = static_cast<int32_t>(colour & 0xFF);
    s.green = static_cast<int32_t>((colour >> 8) & 0xFF);
    s.blue = static_cast<int32_t>((colour >> 16) & 0xFF);
    s.transparency = DlgTransparencyOf(std::clamp(alpha, 0, kDlgByteTop));
    RecomputeHsl();
    RefreshEdits();
    RepaintColour();
}

void CColorDlg::SetCurrentColor(uint32_t colour, bool remember)
{
    ColorDlgState& s = *m_state;
    s.red = static_cast<int32_t>(colour & 0xFF);
    s.green = static_cast<int32_t>((colour >> 8) & 0xFF);
    s.blue = static_cast<int32_t>((colour >> 16) & 0xFF);
    if (remember)
        s.savedColour = s.Colour();
    RecomputeHsl();
    RefreshEdits();
    RepaintColour();
}

void CColorDlg::SetCornerColors(uint32_t colour)
{
    AnchorRamp records = m_state->anchors.ToRecords();
    for (int corner : {0, 3, 6, 9}) {
        records[static_cast<size_t>(corner)].SetColor(colour);
        records[static_cast<size_t>(corner)].alpha = kDlgByteTop;
    }
    m_state->anchors.LoadRecords(records);
    RepaintRamp();
}

void CColorDlg::SetSolid(bool solid)
{
    ColorDlgState& s = *m_state;
    s.solid = solid;
    ShowModeRadios();
    SyncAnchorWindows();
    RepaintRamp();
}

void CColorDlg::OnModeRadio(bool ramp)
{
    ColorDlgState& s = *m_state;
    if (s.checkerMode) {
        if (CMfcglView* view = GetActiveMfcglView()) {
            view->ViewBackground().SetCheckerboard(ramp);
            view->update();
        }
        SyncAnchorWindows();
        return;
    }
    SetSolid(!ramp);
}

void CColorDlg::ShowModeRadios()
{
    ColorDlgState& s = *m_state;
    QAbstractButton* ramp = s.buttons[kIdRamp];
    QAbstractButton* solid = s.buttons[kIdSolid];
    ramp->setEnabled(!s.attributeMode || s.fillButtonMode);
    if (s.checkerMode) {
        ramp->setText(QStringLiteral("Chec&ker"));
        (s.savedChecker ? ramp : solid)->setChecked(true);
    } else {
        ramp->setText(QStringLiteral("Ra&mp"));
        (s.solid || s.attributeMode ? solid : ramp)->setChecked(true);
    }
    s.buttons[kIdApply]->setEnabled(!s.fillButtonMode);
    const bool transparencyOpen = !s.checkerMode && (!s.attributeMode || s.fillButtonMode);
    s.edits[kIdTransEdit]->setEnabled(transparencyOpen);
    s.slider->setEnabled(transparencyOpen);
}

QSpinBox* CColorDlg::Edit(int id) const
{
    const auto found = m_state->edits.find(id);
    return found == m_state->edits.end() ? nullptr : found->second;
}

QSlider* CColorDlg::TransparencySlider() const { return m_state->slider; }

QAbstractButton* CColorDlg::Button(int id) const
{
    const auto found = m_state->buttons.find(id);
    return found == m_state->buttons.end() ? nullptr : found->second;
}

QWidget* CColorDlg::Control(int id) const
{
    const ColorDlgState& s = *m_state;
    if (id == kIdQuad)
        return s.quad;
    if (id == kIdLumBar)
        return s.lumBar;
    if (id == kIdSample)
        return s.sample;
    if (id == kIdPreview)
        return s.preview;
    if (id >= kIdFirstSwatch && id < kIdFirstSwatch + kSwatches)
        return s.swatches[static_cast<size_t>(id - kIdFirstSwatch)];
    if (id >= kIdFirstAnchor && id < kIdFirstAnchor + orvia::ui::CRampAnchors::kCount)
        return s.anchorWindows[static_cast<size_t>(id - kIdFirstAnchor)];
    return nullptr;
}

// ---- the modal callers' form ----

bool CColorDlg::Pick(QWidget* parent, Colours& colours, const orvia::ui::DialogRunner& runner)
{
    CColorDlg dialog(parent);
    dialog.SetColours(colours);
    if (orvia::ui::RunDialog(runner, dialog) != QDialog::Accepted)
        return false;
    colours = dialog.GetColours();
    return true;
}

void CColorDlg::SetColours(const Colours& colours)
{
    orvia::ui::PickedColour picked;
    picked.solid = colours.single;
    picked.bgr = colours.singleColour;
    picked.transparency
        = static_cast<float>((std::clamp(colours.transparency, 0, kDlgByteTop) * kDlgPercentTop) / kDlgByteTop);
    picked.anchors = m_state->anchors.ToRecords();
    for (size_t corner = 0; corner < kCorners; ++corner) {
        AnchorInformation& anchor = picked.anchors[corner * 3];
        anchor.SetColor(colours.gradient[corner]);
        anchor.alpha = colours.alphas[corner];
        anchor.inUse = 1;
    }
    LoadPicked(picked);
}

CColorDlg::Colours CColorDlg::GetColours() const
{
    const ColorDlgState& s = *m_state;
    Colours colours;
    colours.single = s.solid;
    colours.singleColour = s.Colour();
    colours.transparency = (s.transparency * kDlgByteTop + kDlgPercentTop / 2) / kDlgPercentTop;
    for (size_t corner = 0; corner < kCorners; ++corner) {
        const orvia::ui::CRampAnchors::Anchor& anchor = s.anchors.At(static_cast<int>(corner * 3));
        colours.gradient[corner] = anchor.colour;
        colours.alphas[corner] = anchor.alpha;
    }
    return colours;
}

orvia::ui::PickedColour CColorDlg::Picked() const
{
    const ColorDlgState& s = *m_state;
    orvia::ui::PickedColour picked;
    picked.solid = s.solid;
    picked.bgr = s.Colour();
    picked.transparency = static_cast<float>(s.transparency);
    picked.anchors = s.anchors.ToRecords();
    if (s.solid) {
        // A solid colour fills the four corners too.
        for (size_t corner = 0; corner < kCorners; ++corner) {
            picked.anchors[corner * 3].SetColor(s.Colour());
            picked.anchors[corner * 3].alpha = s.Alpha();
        }
    }
    return picked;
}

void CColorDlg::LoadPicked(const orvia::ui::PickedColour& colour)
{
    ColorDlgState& s = *m_state;
    s.anchors.LoadRecords(colour.anchors);
    if (!s.anchors.Exists(s.currentAnchor))
        s.currentAnchor = 0;
    s.red = static_cast<int32_t>(colour.bgr & 0xFF);
    s.green = static_cast<int32_t>((colour.bgr >> 8) & 0xFF);
    s.blue = static_cast<int32_t>((colour.bgr >> 16) & 0xFF);
    s.transparency = std::clamp(static_cast<int32_t>(colour.transparency + 0.5f), 0, kDlgPercentTop);
    s.solid = colour.solid;
    RecomputeHsl();
    UpdateDrawingCase();
    RefreshEdits();
    ShowModeRadios();
    SyncAnchorWindows();
    RepaintColour();
    RepaintRamp();
}

// ---- where the colour goes ----

orvia::ui::CColorPickerTarget& CColorDlg::Target() { return m_state->target; }
void CColorDlg::SetSelectionMode(bool on) { m_state->selectionMode = on; }
bool CColorDlg::SelectionMode() const { return m_state->selectionMode; }
void CColorDlg::SetFacePage(bool on) { m_state->facePage = on; }
bool CColorDlg::IsPickingUp() const { return m_state->pickingUp; }
const QImage& CColorDlg::RampImage() const { return m_state->rampImage; }

void CColorDlg::SetAttributeMode(bool on)
{
    m_state->attributeMode = on;
    ShowModeRadios();
}

void CColorDlg::SetFillButtonMode(bool on)
{
    m_state->fillButtonMode = on;
    ShowModeRadios();
}

void CColorDlg::SetCheckerMode(bool on, bool checkerboard)
{
    ColorDlgState& s = *m_state;
    s.checkerMode = on;
    s.savedChecker = checkerboard;
    if (on) {
        // The "Chec&ker" radio is the checkerboard, "Solid &Color" its inverse.
        s.solid = !checkerboard;
        // Each edit gives the main frame the canvas background colour.
        s.target.SetCheckerMode([](uint32_t bgr) {
            if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
                orvia::SendMessage(frame->Receiver(), orvia::msg::UWM_CANVAS_BACKGROUND_COLOUR, bgr, 0, nullptr,
                                   orvia::kInfinite);
        });
    } else {
        s.target.SetCheckerMode({});
    }
    ShowModeRadios();
    SyncAnchorWindows();
}

void CColorDlg::ClearModes()
{
    ColorDlgState& s = *m_state;
    s.selectionMode = false;
    s.attributeMode = false;
    s.target.SetTargetEffect(nullptr);
    s.checkerMode = false;
    s.target.SetCheckerMode({});
    ShowModeRadios();
    SyncAnchorWindows();
}

bool CColorDlg::ApplyToTarget(bool sceneRequired, bool commitUndo)
{
    ColorDlgState& s = *m_state;
    // Attribute mode edits only the colour attribute its swatch names.
    if (s.attributeMode && !s.target.TargetEffect() && !s.target.HasAttributeTarget())
        return false;
    orvia::ui::PickedColour picked = Picked();
    // In checker mode the colour is the background's, checkerboard or not.
    if (s.checkerMode)
        picked.solid = true;
    return s.target.ApplyToTarget(picked, sceneRequired, commitUndo);
}

std::unique_ptr<CBackground> CColorDlg::MakeBackground(int32_t parameter) const
{
    const ColorDlgState& s = *m_state;
    orvia::ui::PickedColour colour = Picked();
    if (s.entryInUse) {
        if (const ROVUColorGradient::Entry* entry = s.Entry(s.selected[static_cast<size_t>(s.currentPage)]);
            entry && !entry->solid)
            colour.anchors = entry->anchors;
    }
    colour.solid = false;
    return orvia::ui::CColorPickerTarget::MakeBackground(colour, parameter);
}

void CColorDlg::ApplyToSelection()
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->ApplyColorDialogBackground();
}

void CColorDlg::Apply()
{
    ColorDlgState& s = *m_state;
    s.applied = true;
    if (s.checkerMode) {
        ApplyToTarget(false, false);
        return;
    }
    if (!s.selectionMode) {
        if (s.solid && !s.fillButtonMode) {
            ApplyToTarget(false, true);
            ApplyToText();
        } else {
            if (!MakeRampLegal())
                return;
            // A swatch button's ramp goes back to the button at OK instead.
            if (!s.fillButtonMode)
                ApplyToText();
            s.preview->update();
        }
    } else {
        if (s.solid) {
            if (TestSolidForSelection() < 0)
                return;
        } else if (!MakeRampLegal()) {
            return;
        }
        ApplyToSelection();
    }
    if (s.Selected() == kWorkingEntry)
        s.entryInUse = false;
}

int32_t CColorDlg::TestSolidForSelection()
{
    ColorDlgState& s = *m_state;
    const int32_t answer = CheckLegalColor(s.red, s.green, s.blue, s.transparency, -1);
    if (answer == kCancelled || answer == kNotAsked)
        return -1;
    if (answer == kAdjusted && !s.directColour) {
        const int entry = s.Selected();
        s.Palettes().SetPaletteEntryColor(s.currentPage, entry, s.Colour(), s.Alpha());
        s.Legal(entry) = true;
        RefreshPalette();
    }
    return answer;
}

bool CColorDlg::MakeRampLegal()
{
    ColorDlgState& s = *m_state;
    if (!s.entryInUse)
        return PrepareWorkingRamp() == kAdjusted;
    if (s.Legal(s.Selected()))
        return true;
    return StoreRampInEntry();
}

void CColorDlg::accept()
{
    ColorDlgState& s = *m_state;
    if (s.modal) {
        QDialog::accept();
        return;
    }
    if (!GetActiveMfcglView())
        CaptureRamp();
    if (!s.applied && s.selectionMode) {
        if (s.solid) {
            if (TestSolidForSelection() < 0)
                return;
        } else if (!MakeRampLegal()) {
            PostDone();
        }
        ApplyToSelection();
    } else if (!s.applied) {
        Apply();
    }
    if (s.fillButtonMode) {
        if (s.solid) {
            AnchorRamp records = s.anchors.ToRecords();
            for (AnchorInformation& record : records) {
                if (!record.inUse)
                    continue;
                record.SetColor(s.Colour());
                record.alpha = kDlgByteTop;
                record.position = 0.0f;
                record.tie = 0;
            }
            s.anchors.LoadRecords(records);
            PrepareWorkingRamp();
        }
        s.fillButtonMode = false;
        s.target.FinishAtOk(Picked());
    }
    FinishAtOk();
}

void CColorDlg::PostDone()
{
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        orvia::PostMessage(frame->Receiver(), orvia::msg::UWM_COLOR_PICKER_DONE, 1, 0);
}

void CColorDlg::FinishAtOk()
{
    ColorDlgState& s = *m_state;
    PostDone();
    s.applied = false;
    s.entryInUse = false;
    s.buttons[kIdPickUp]->setChecked(false);
    s.buttons[kIdHotTest]->setChecked(false);
    s.pickingUp = false;
    s.hotColourTest = false;
}

void CColorDlg::reject()
{
    ColorDlgState& s = *m_state;
    s.buttons[kIdPickUp]->setChecked(false);
    s.buttons[kIdHotTest]->setChecked(false);
    s.pickingUp = false;
    s.hotColourTest = false;
    s.fillButtonMode = false;
    if (s.attributeMode || s.checkerMode || s.target.TargetEffect()) {
        s.red = static_cast<int32_t>(s.savedColour & 0xFF);
        s.green = static_cast<int32_t>((s.savedColour >> 8) & 0xFF);
        s.blue = static_cast<int32_t>((s.savedColour >> 16) & 0xFF);
        RecomputeHsl();
        RefreshEdits();
        if (s.checkerMode) {
            if (CMfcglView* view = GetActiveMfcglView()) {
                view->ViewBackground().SetCheckerboard(s.savedChecker);
                view->update();
            }
        }
        ApplyToTarget(false, false);
        // The restored colour is written back; no undo step is filed.
        s.target.SetAttributeTarget({});
        s.attributeMode = false;
        s.checkerMode = false;
        s.target.SetTargetEffect(nullptr);
        s.target.SetCheckerMode({});
        ShowModeRadios();
    }
    QDialog::reject();
}

void CColorDlg::closeEvent(QCloseEvent* event)
{
    m_state->attributeMode = false;
    m_state->target.SetTargetEffect(nullptr);
    event->ignore();
    reject();
}

// ---- pick-up ----

void CColorDlg::SetPickingUp(bool on)
{
    m_state->buttons[kIdPickUp]->setChecked(on);
    m_state->pickingUp = on;
}

void CColorDlg::OnPickUpToggled(bool down)
{
    m_state->pickingUp = down;
}

void CColorDlg::OnPreviewClicked(const QPoint& pixel)
{
    const QImage& picture = m_state->preview->Render();
    if (!picture.valid(pixel))
        return;
    const QRgb rgba = picture.pixel(pixel);
    const uint32_t colour = static_cast<uint32_t>(qRed(rgba)) | (static_cast<uint32_t>(qGreen(rgba)) << 8)
                            | (static_cast<uint32_t>(qBlue(rgba)) << 16);
    SetColor(colour, qAlpha(rgba));
    ApplyToTarget(false, false);
}

bool CColorDlg::CaptureRamp()
{
    m_state->rampImage = m_state->preview->Render();
    return !m_state->rampImage.isNull();
}

// ---- placement and painting ----

QPoint CColorDlg::PlacementFor(const QRect& frame, const QSize& dialog)
{
    const bool usable = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.top() == 0;
    const QRect used = usable ? frame : QRect(0, 0, kDlgStandInWidth, kDlgStandInHeight);
    return {used.width() / 2 - dialog.width() / 2, used.height() - dialog.height() + kDlgPlacementDrop};
}

QPoint CColorDlg::PulledOnScreen(const QRect& dialog, const QRect& screen, int captionHeight)
{
    const int w = screen.width();
    const int h = screen.height();
    QPoint at = dialog.topLeft();
    if (at.x() < 0 || at.y() < 0 || at.x() >= w || at.y() >= h)
        return {(w - dialog.width()) / 2, (h - dialog.height()) / 2};
    const int right = dialog.left() + dialog.width();
    const int bottom = dialog.top() + dialog.height();
    if (right > w || bottom - captionHeight > h) {
        if (right - w > 0)
            at.rx() -= right - w;
        if (bottom - h > 0)
            at.ry() -= bottom - h;
    }
    return at;
}

void CColorDlg::showEvent(QShowEvent* event)
{
    ColorDlgState& s = *m_state;
    if (!s.modal) {
        QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
        if (frame && !property("orviaPlaced").toBool()) {
            move(PlacementFor(frame->frameGeometry(), size()));
            setProperty("orviaPlaced", true);
        }
        if (const QScreen* screen = this->screen()) {
            const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
            move(PulledOnScreen(QRect(pos(), size()), screen->availableGeometry(), caption));
        }
    }
    // The first showing in text-style mode opens on the face or edge page
    // with its selected entry chosen; later openers choose for themselves.
    if (!s.shownBefore && !s.selectionMode && !s.checkerMode) {
        s.currentPage = s.facePage ? 0 : 1;
        const int entry = s.Selected();
        if (entry < kSwatches)
            OnSwatchClicked(entry);
    }
    s.shownBefore = true;
    ShowModeRadios();
    SyncAnchorWindows();
    QDialog::showEvent(event);
}

void CColorDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        OnRampRightClick(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void CColorDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    ColorDlgState& s = *m_state;
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < kSwatches; ++i) {
        const QRect around = s.swatches[static_cast<size_t>(i)]->geometry().adjusted(-2, -2, 1, 1);
        painter.setPen(i == s.Selected() ? QColor(Qt::black) : palette().button().color());
        painter.drawRect(around);
    }
}
