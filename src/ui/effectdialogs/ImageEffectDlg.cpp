#include "ui/effectdialogs/ImageEffectDlg.h"

#include "ui/SceneListDlg.h"

#include "ui/dialogs/MyFileDialog.h"

#include "effects/image/AssembleParams.h"
#include "effects/image/BulgeEffect.h"
#include "effects/image/BulgeParams.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/FlipboardSources.h"
#include "effects/image/ImageEffect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "ui/effectdialogs/EaseControls.h"
#include "ui/effectdialogs/EffectControlGroup.h"
#include "ui/controls/TimeCode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr int32_t kBulgeKind = 21;
constexpr int32_t kGlobeKind = 14;
constexpr int32_t kFlipboardKind = 16;
constexpr int32_t kAssembleKind = 17;
constexpr int32_t kBulgeFirst = 0;
constexpr int32_t kBulgeLast = 1;
constexpr int32_t kMostRadius = 100;
// Assemble's table: the axes, Alpha Build, the rotation axes and None.
constexpr int kOnAxes[3] = {2, 4, 6};
constexpr int kAlphaBuild = 8;
constexpr int kAboutAxes[3] = {10, 11, 12};
constexpr int kNoRotation = 13;
const char* const kNoSources = "There are no valid object sources in the scene!";

QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout& layout, const QString& title, const QStringList& choices)
{
    auto* box = new QGroupBox(title, parent);
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int k = 0; k < choices.size(); ++k) {
        auto* button = new QRadioButton(choices[k], box);
        group->addButton(button, k);
        inner->addWidget(button);
    }
    layout.addWidget(box);
    return group;
}

void CheckRadio(QButtonGroup* group, int32_t value)
{
    if (QAbstractButton* button = group->button(value))
        button->setChecked(true);
}

} // namespace

CImageEffectDlg::CImageEffectDlg(CImageEffect* effect, bool live, float framesPerSecond, DialogRunner runner,
                                 QWidget* parent)
    : QDialog(parent), m_effect(effect), m_live(live), m_runner(std::move(runner))
{
    const int32_t kind = effect ? effect->GetKind() : 0;
    setWindowTitle(ImageEffectDialogTitle(kind));
    m_working = effect ? effect->Params().Clone() : std::make_unique<CEffectParams2D>();
    auto* layout = new QVBoxLayout(this);
    BuildCommon(*layout, framesPerSecond);
    BuildKind(*layout);
    if (kind == kBulgeKind)
        BuildBulge(*layout);
    if (kind == kFlipboardKind)
        BuildBackImage(*layout);
    if (kind == kGlobeKind) {
        m_apply = new QPushButton(QStringLiteral("Apply"), this);
        connect(m_apply, &QPushButton::clicked, this, [this] {
            Commit();
            ApplyToEffect();
        });
        layout->addWidget(m_apply);
    }
    if (!live) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    m_chooseFile = [this] {
        return CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindGraphic, QString());
    };
    Fill();
}

CImageEffectDlg::~CImageEffectDlg() = default;

bool CImageEffectDlg::Configure(CImageEffect& effect, float framesPerSecond, DialogRunner runner, QWidget* parent)
{
    CImageEffectDlg dialog(&effect, false, framesPerSecond, runner, parent);
    if (RunDialog(runner, dialog) != QDialog::Accepted)
        return false;
    effect.ReplaceParams(dialog.GetParams());
    effect.ApplyKeys();
    return true;
}

void CImageEffectDlg::BuildCommon(QVBoxLayout& layout, float framesPerSecond)
{
    const EffectControlGroup group = BuildEffectControlGroup(this, m_runner, framesPerSecond);
    m_enable = group.enable;
    m_reverse = group.reverse;
    m_fade = group.fade;
    m_easeBox = group.easeBox;
    m_options = group.options;
    m_ease = group.ease;
    m_length = group.length;
    layout.addWidget(group.box);
    // Assemble shows its fade but does not change it.
    m_fade->setEnabled(!m_effect || m_effect->GetKind() != kAssembleKind);
    for (QCheckBox* check : {m_enable, m_reverse, m_fade})
        connect(check, &QCheckBox::toggled, this, [this] { OnChanged(-1); });
    // After the ease controls have taken the click.
    connect(m_easeBox, &QCheckBox::clicked, this, [this] { OnChanged(-1); });
    connect(m_options, &QPushButton::clicked, this, [this] { OnChanged(-1); });
    connect(m_length, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnChanged(-1); });
}

void CImageEffectDlg::BuildKind(QVBoxLayout& layout)
{
    const std::vector<ImageEffectControl> controls = ImageEffectControls(m_effect ? m_effect->GetKind() : 0);
    for (size_t k = 0; k < controls.size(); ++k) {
        Bound bound{controls[k], nullptr, nullptr};
        const ImageEffectControl& c = bound.control;
        const int index = static_cast<int>(k);
        switch (c.type) {
        case ImageEffectControl::Check: {
            auto* check = new QCheckBox(c.label, this);
            connect(check, &QCheckBox::clicked, this, [this, index] { OnChanged(index); });
            bound.widget = check;
            layout.addWidget(check);
            break;
        }
        case ImageEffectControl::Spin: {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(c.label, this));
            auto* spin = new QSpinBox(this);
            spin->setRange(c.minimum, c.maximum);
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, index] { OnChanged(index); });
            row->addWidget(spin);
            layout.addLayout(row);
            bound.widget = spin;
            break;
        }
        case ImageEffectControl::Slider: {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(c.label, this));
            auto* slider = new QSlider(Qt::Horizontal, this);
            slider->setRange(c.minimum, c.maximum);
            connect(slider, &QSlider::valueChanged, this, [this, index] { OnChanged(index); });
            row->addWidget(slider);
            layout.addLayout(row);
            bound.widget = slider;
            break;
        }
        case ImageEffectControl::Radios: {
            bound.group = RadioGroup(this, layout, c.label, c.choices);
            bound.widget = bound.group->button(0);
            connect(bound.group, &QButtonGroup::idClicked, this, [this, index] { OnChanged(index); });
            break;
        }
        }
        if (c.hidden || c.disabled) {
            QWidget* shown = bound.group ? bound.group->button(0)->parentWidget() : bound.widget;
            shown->setEnabled(false);
            shown->setVisible(!c.hidden);
        }
        m_controls.push_back(bound);
    }
}

void CImageEffectDlg::BuildBulge(QVBoxLayout& layout)
{
    m_bulgeFrames = RadioGroup(this, layout, QStringLiteral("Set Attributes for"),
                               {QStringLiteral("First Frame"), QStringLiteral("Last Frame")});
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Radius"), this));
    m_radius = new QSpinBox(this);
    m_radius->setRange(1, kMostRadius);
    row->addWidget(m_radius);
    layout.addLayout(row);
    m_position = RadioGroup(this, layout, QStringLiteral("Position:"),
                            {QStringLiteral("LTo&p"), QStringLiteral("&Top"), QStringLiteral("&RTop"),
                             QStringLiteral("Le&ft"), QStringLiteral("Ce&nter"), QStringLiteral("Rig&ht"),
                             QStringLiteral("&LBottom"), QStringLiteral("&Bottom"), QStringLiteral("RBotto&m")});
    m_inward = new QCheckBox(QStringLiteral("Bulge Inward"), this);
    layout.addWidget(m_inward);
    auto* applyKeyframe = new QPushButton(QStringLiteral("Apply Keyframe"), this);
    m_apply = new QPushButton(QStringLiteral("Apply All"), this);
    m_embed = new QCheckBox(QStringLiteral("Embed Effect Data on Save"), this);
    layout.addWidget(applyKeyframe);
    layout.addWidget(m_apply);
    layout.addWidget(m_embed);
    m_embed->setChecked(true);
    if (auto* bulge = dynamic_cast<CBulgeEffect*>(m_effect))
        bulge->SetStoreFields(true);
    CheckRadio(m_bulgeFrames, kBulgeFirst);
    connect(m_bulgeFrames, &QButtonGroup::idClicked, this, [this] { ShowBulgeFrame(); });
    connect(applyKeyframe, &QPushButton::clicked, this, [this] { ApplyKeyframe(); });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        ApplyKeyframe();
        Commit();
        ApplyToEffect();
    });
    connect(m_inward, &QCheckBox::clicked, this, [this] { OnChanged(-1); });
    connect(m_embed, &QCheckBox::toggled, this, [this](bool on) {
        if (auto* bulge = dynamic_cast<CBulgeEffect*>(m_effect))
            bulge->SetStoreFields(on);
    });
}

void CImageEffectDlg::BuildBackImage(QVBoxLayout& layout)
{
    m_backImage = RadioGroup(this, layout, QStringLiteral("Back &Image"),
                             {QStringLiteral("&None"), QStringLiteral("&Graphic"), QStringLiteral("Ob&ject")});
    connect(m_backImage, &QButtonGroup::idClicked, this, [this](int choice) { OnBackImageChosen(choice); });
}

QWidget* CImageEffectDlg::Control(size_t index) const
{
    return index < m_controls.size() ? m_controls[index].widget : nullptr;
}

QButtonGroup* CImageEffectDlg::Radios(size_t index) const
{
    return index < m_controls.size() ? m_controls[index].group : nullptr;
}

int32_t CImageEffectDlg::Value(const Bound& bound) const
{
    switch (bound.control.type) {
    case ImageEffectControl::Check: return static_cast<QCheckBox*>(bound.widget)->isChecked() ? 1 : 0;
    case ImageEffectControl::Spin: return static_cast<QSpinBox*>(bound.widget)->value();
    case ImageEffectControl::Slider: return static_cast<QSlider*>(bound.widget)->value();
    case ImageEffectControl::Radios: return bound.group->checkedId();
    }
    return 0;
}

void CImageEffectDlg::SetValue(Bound& bound, int32_t value)
{
    switch (bound.control.type) {
    case ImageEffectControl::Check: static_cast<QCheckBox*>(bound.widget)->setChecked(value != 0); break;
    case ImageEffectControl::Spin: static_cast<QSpinBox*>(bound.widget)->setValue(value); break;
    case ImageEffectControl::Slider: static_cast<QSlider*>(bound.widget)->setValue(value); break;
    case ImageEffectControl::Radios: CheckRadio(bound.group, value); break;
    }
}

void CImageEffectDlg::Fill()
{
    m_filling = true;
    const CEffectParams2D& p = *m_working;
    m_enable->setChecked(p.m_bEnabled);
    m_reverse->setChecked(p.m_bReversed);
    m_fade->setChecked(p.m_bFade);
    m_ease->SetValues(p.m_nEaseType, p.m_nEaseTime);
    m_length->SetFrames(p.m_nEndFrame - p.m_nStartFrame);
    for (Bound& bound : m_controls)
        SetValue(bound, bound.control.get(p));
    if (const auto* bulge = dynamic_cast<const CBulgeParams*>(&p)) {
        m_inward->setChecked(bulge->m_bInward);
        ShowBulgeFrame();
    }
    if (const auto* flip = dynamic_cast<const CFlipboardParams*>(&p)) {
        m_lastBackImage = flip->m_nBackImage;
        CheckRadio(m_backImage, flip->m_nBackImage);
    }
    ShowDependents();
    m_filling = false;
}

void CImageEffectDlg::Commit()
{
    CEffectParams2D& p = *m_working;
    p.m_bEnabled = m_enable->isChecked();
    p.m_bReversed = m_reverse->isChecked();
    p.m_bFade = m_fade->isChecked();
    p.m_nEaseType = m_ease->GetType();
    p.m_nEaseTime = m_ease->GetTime();
    p.m_nEndFrame = p.m_nStartFrame + m_length->GetFrames();
    for (const Bound& bound : m_controls)
        if (!bound.control.hidden && !bound.control.disabled)
            bound.control.set(p, Value(bound));
    if (auto* bulge = dynamic_cast<CBulgeParams*>(&p))
        bulge->m_bInward = m_inward->isChecked();
}

bool CImageEffectDlg::DiffersFromEffect() const
{
    if (!m_effect)
        return false;
    const CEffectParams2D& a = *m_working;
    const CEffectParams2D& b = m_effect->Params();
    if (a.m_bEnabled != b.m_bEnabled || a.m_bReversed != b.m_bReversed || a.m_bFade != b.m_bFade ||
        a.m_nEaseType != b.m_nEaseType || a.m_nEaseTime != b.m_nEaseTime ||
        a.m_nEndFrame - a.m_nStartFrame != b.m_nEndFrame - b.m_nStartFrame)
        return true;
    for (const Bound& bound : m_controls)
        if (bound.control.get(a) != bound.control.get(b))
            return true;
    const auto* fa = dynamic_cast<const CFlipboardParams*>(&a);
    const auto* fb = dynamic_cast<const CFlipboardParams*>(&b);
    if (fa && fb)
        return fa->m_nBackImage != fb->m_nBackImage || fa->m_strBackSource != fb->m_strBackSource ||
               (fa->m_pBackPicture == nullptr) != (fb->m_pBackPicture == nullptr) ||
               (fa->m_pBackPicture && fa->m_pBackPicture->pixels != fb->m_pBackPicture->pixels);
    return false;
}

void CImageEffectDlg::ApplyToEffect()
{
    if (!m_effect)
        return;
    m_effect->ReplaceParams(*m_working);
    m_effect->ApplyKeys();
}

void CImageEffectDlg::OnChanged(int index)
{
    if (m_filling)
        return;
    if (m_effect && m_effect->GetKind() == kAssembleKind && index >= 0)
        ApplyAssembleRules(index);
    ShowDependents();
    Commit();
    // Globe and Bulge change the effect only through their buttons.
    const int32_t kind = m_effect ? m_effect->GetKind() : 0;
    if (m_live && kind != kGlobeKind && kind != kBulgeKind && DiffersFromEffect())
        ApplyToEffect();
}

void CImageEffectDlg::ApplyAssembleRules(int index)
{
    auto check = [this](int k) { return static_cast<QCheckBox*>(m_controls[static_cast<size_t>(k)].widget); };
    auto anyOf = [&](const int (&indices)[3]) {
        return check(indices[0])->isChecked() || check(indices[1])->isChecked() || check(indices[2])->isChecked();
    };
    m_filling = true;
    if (index == kAlphaBuild) {
        check(kAlphaBuild)->setChecked(true);
        for (const int k : kOnAxes)
            check(k)->setChecked(false);
    } else if (index == kOnAxes[0] || index == kOnAxes[1] || index == kOnAxes[2]) {
        check(kAlphaBuild)->setChecked(false);
        if (!anyOf(kOnAxes))
            check(index)->setChecked(true);
    } else if (index == kAboutAxes[0] || index == kAboutAxes[1] || index == kAboutAxes[2]) {
        check(kNoRotation)->setChecked(false);
        if (!anyOf(kAboutAxes))
            check(index)->setChecked(true);
    } else if (index == kNoRotation) {
        check(kNoRotation)->setChecked(true);
        for (const int k : kAboutAxes)
            check(k)->setChecked(false);
    }
    m_filling = false;
}

void CImageEffectDlg::ShowDependents()
{
    for (Bound& bound : m_controls) {
        const ImageEffectControl& c = bound.control;
        QWidget* shown = bound.group ? bound.group->button(0)->parentWidget() : bound.widget;
        if (c.enabledBy >= 0)
            shown->setEnabled(Value(m_controls[static_cast<size_t>(c.enabledBy)]) != 0);
        if (c.shownBy >= 0)
            shown->setVisible(Value(m_controls[static_cast<size_t>(c.shownBy)]) != 0);
    }
}

void CImageEffectDlg::ShowBulgeFrame()
{
    const auto* bulge = dynamic_cast<const CBulgeParams*>(m_working.get());
    if (!bulge)
        return;
    const bool last = m_bulgeFrames->checkedId() == kBulgeLast;
    const bool filling = m_filling;
    m_filling = true;
    m_radius->setValue(last ? bulge->m_nLastRadius : bulge->m_nFirstRadius);
    CheckRadio(m_position, last ? bulge->m_nLastPosition : bulge->m_nFirstPosition);
    m_filling = filling;
}

void CImageEffectDlg::ApplyKeyframe()
{
    auto* bulge = dynamic_cast<CBulgeParams*>(m_working.get());
    if (!bulge)
        return;
    const int32_t position = m_position->checkedId();
    if (m_bulgeFrames->checkedId() == kBulgeLast) {
        bulge->m_nLastRadius = m_radius->value();
        if (position >= 0)
            bulge->m_nLastPosition = position;
    } else {
        bulge->m_nFirstRadius = m_radius->value();
        if (position >= 0)
            bulge->m_nFirstPosition = position;
    }
}

void CImageEffectDlg::OnBackImageChosen(int choice)
{
    auto* flip = dynamic_cast<CFlipboardParams*>(m_working.get());
    if (!flip)
        return;
    bool taken = true;
    if (choice == CFlipboardParams::kBackNone) {
        flip->m_strBackSource.clear();
        flip->FreePicture();
    } else if (choice == CFlipboardParams::kBackGraphic) {
        const QString file = m_chooseFile ? m_chooseFile() : QString();
        taken = !file.isEmpty() && LoadBackGraphic(file);
    } else {
        taken = ChooseBackObject();
    }
    if (!taken) {
        // The choice goes back to what it was.
        CheckRadio(m_backImage, m_lastBackImage);
        return;
    }
    flip->m_nBackImage = choice;
    flip->m_bBackFromObject = choice == CFlipboardParams::kBackObject ? 1 : 0;
    m_lastBackImage = choice;
    OnChanged(-1);
}

bool CImageEffectDlg::LoadBackGraphic(const QString& file)
{
    auto* flip = dynamic_cast<CFlipboardParams*>(m_working.get());
    QImage image(file);
    if (!flip || image.isNull())
        return false;
    // Rows from the bottom up, as GL takes them.
    const QImage rows = image.convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
    CEffectPicture picture;
    picture.width = rows.width();
    picture.height = rows.height();
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    picture.pixels.resize(rowBytes * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(rows.constScanLine(y), rowBytes, picture.pixels.data() + static_cast<size_t>(y) * rowBytes);
    flip->SetPicture(&picture);
    flip->m_nBackComponents = 4;
    flip->m_nBackFormat = CFlipboardParams::kFormatRGBA;
    flip->m_dBackTexRight = 1.0;
    flip->m_dBackTexTop = 1.0;
    flip->m_strBackSource = file;
    return true;
}

bool CImageEffectDlg::ChooseBackObject()
{
    auto* flip = dynamic_cast<CFlipboardParams*>(m_working.get());
    const CSceneGraph* scene = m_effect && m_effect->GetOwner() ? m_effect->GetOwner()->GetSceneGraph() : nullptr;
    const QStringList names = scene ? image::FlipboardObjectSources(*scene) : QStringList();
    if (!flip || names.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromLatin1(kNoSources), QMessageBox::Ok, this);
        RunDialog(m_runner, box);
        return false;
    }
    CSceneListDlg list(QString(), this);
    list.SetNames(names);
    list.SetChoice(names.contains(flip->m_strBackSource) ? flip->m_strBackSource : names.front());
    if (RunDialog(m_runner, list) != QDialog::Accepted || list.Choice().isEmpty())
        return false;
    const QString chosen = list.Choice();
    CNode* node = scene->FindNodeW(chosen, nullptr);
    // A text window is drawn now; a 2D image's picture is taken when the
    // effect is prepared.
    if (node && image::IsFlipboardTextWindow(*node))
        return image::GrabFlipboardTextWindow(*node, *flip);
    flip->m_strBackSource = chosen;
    return true;
}

void CImageEffectDlg::accept()
{
    if (m_effect && m_effect->GetKind() == kBulgeKind)
        ApplyKeyframe();
    Commit();
    QDialog::accept();
}

} // namespace orvia::ui
