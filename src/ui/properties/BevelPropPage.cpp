#include "ui/properties/BevelPropPage.h"

#include "ui/StylePropSheet.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Slider position to value: the bevel depth runs 0 to 1 and the character
// depth 0 to 2 over the slider's 40 steps.
constexpr double kBevelDepthPerStep = 0.025;
constexpr double kCharacterDepthPerStep = 0.05;
constexpr double kBevelDepthMaximum = 1.0;
constexpr double kCharacterDepthMaximum = 2.0;
constexpr int kBevelSmoothnessMinimum = 1;
constexpr int kBevelSmoothnessMaximum = 10;
const char* const kBevelModeNames[] = {"Front", "Back", "Both"};

int BevelSliderPosition(double value, double perStep)
{
    return static_cast<int>(std::lround(value / perStep));
}

QSlider* MakeBevelSlider(int minimum, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    return slider;
}

} // namespace

CBevelPropPage::CBevelPropPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("3D Font FX"));
    m_change.smoothness = kDefaultSmoothness;
    Build();
    ShowValues();
}

void CBevelPropPage::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);

    grid->addWidget(new QLabel(QStringLiteral("Character Depth"), this), 0, 0);
    m_characterDepthSpin = new QDoubleSpinBox(this);
    m_characterDepthSpin->setRange(0.0, kCharacterDepthMaximum);
    m_characterDepthSpin->setSingleStep(0.05);
    grid->addWidget(m_characterDepthSpin, 0, 1);
    m_characterDepthSlider = MakeBevelSlider(0, kSliderSteps, this);
    grid->addWidget(m_characterDepthSlider, 0, 2);

    grid->addWidget(new QLabel(QStringLiteral("Smoothness"), this), 1, 0);
    m_smoothnessSpin = new QSpinBox(this);
    m_smoothnessSpin->setRange(kBevelSmoothnessMinimum, kBevelSmoothnessMaximum);
    grid->addWidget(m_smoothnessSpin, 1, 1);
    m_smoothnessSlider = MakeBevelSlider(kBevelSmoothnessMinimum, kBevelSmoothnessMaximum, this);
    grid->addWidget(m_smoothnessSlider, 1, 2);

    auto* types = new QGroupBox(QStringLiteral("Types"), this);
    auto* typeRow = new QHBoxLayout(types);
    auto* typeGroup = new QButtonGroup(this);
    for (int type = 0; type < kBevelTypes; ++type) {
        auto* button = new QPushButton(QString::number(type), types);
        button->setCheckable(true);
        typeGroup->addButton(button, type);
        typeRow->addWidget(button);
        m_typeButtons[static_cast<size_t>(type)] = button;
    }
    layout->addWidget(types);

    m_modeBox = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modeRow = new QHBoxLayout(m_modeBox);
    auto* modeGroup = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(kBevelModeNames[mode]), m_modeBox);
        modeGroup->addButton(button, mode);
        modeRow->addWidget(button);
        m_modeButtons[static_cast<size_t>(mode)] = button;
    }
    layout->addWidget(m_modeBox);

    m_depthBox = new QGroupBox(QStringLiteral("Depth"), this);
    auto* depthRow = new QHBoxLayout(m_depthBox);
    m_bevelDepthSpin = new QDoubleSpinBox(m_depthBox);
    m_bevelDepthSpin->setRange(0.0, kBevelDepthMaximum);
    m_bevelDepthSpin->setSingleStep(0.01);
    depthRow->addWidget(m_bevelDepthSpin);
    m_bevelDepthSlider = MakeBevelSlider(0, kSliderSteps, m_depthBox);
    depthRow->addWidget(m_bevelDepthSlider);
    layout->addWidget(m_depthBox);

    auto* edgeRow = new QHBoxLayout();
    m_edgeEnable = new QCheckBox(QStringLiteral("Enable"), this);
    edgeRow->addWidget(m_edgeEnable);
    edgeRow->addStretch(1);
    m_textPage = new QPushButton(QStringLiteral("<< Text"), this);
    edgeRow->addWidget(m_textPage);
    layout->addLayout(edgeRow);

    m_edgeEditor = new C3DEdgeBorderDlg(this);
    m_edgeEditor->setWindowFlags(Qt::Widget);
    layout->addWidget(m_edgeEditor);
    layout->addStretch(1);

    connect(m_characterDepthSpin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_showing)
            return;
        m_change.characterDepth = value;
        m_showing = true;
        m_characterDepthSlider->setValue(BevelSliderPosition(value, kCharacterDepthPerStep));
        m_showing = false;
        Change(orvia::ui::BevelChange::kCharacterDepth);
    });
    connect(m_characterDepthSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_showing)
            return;
        m_change.characterDepth = position * kCharacterDepthPerStep;
        m_showing = true;
        m_characterDepthSpin->setValue(m_change.characterDepth);
        m_showing = false;
        Change(orvia::ui::BevelChange::kCharacterDepth);
    });
    connect(m_bevelDepthSpin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_showing)
            return;
        m_change.bevelDepth = value;
        m_showing = true;
        m_bevelDepthSlider->setValue(BevelSliderPosition(value, kBevelDepthPerStep));
        m_showing = false;
        Change(orvia::ui::BevelChange::kBevelDepth);
    });
    connect(m_bevelDepthSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_showing)
            return;
        m_change.bevelDepth = position * kBevelDepthPerStep;
        m_showing = true;
        m_bevelDepthSpin->setValue(m_change.bevelDepth);
        m_showing = false;
        Change(orvia::ui::BevelChange::kBevelDepth);
    });
    connect(m_smoothnessSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_showing)
            return;
        m_change.smoothness = value;
        m_showing = true;
        m_smoothnessSlider->setValue(value);
        m_showing = false;
        Change(orvia::ui::BevelChange::kSmoothness);
    });
    connect(m_smoothnessSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_showing)
            return;
        m_change.smoothness = position;
        m_showing = true;
        m_smoothnessSpin->setValue(position);
        m_showing = false;
        Change(orvia::ui::BevelChange::kSmoothness);
    });
    connect(typeGroup, &QButtonGroup::idClicked, this, [this](int type) {
        m_change.bevelType = type;
        ShowValues();
        Change(orvia::ui::BevelChange::kBevelType);
    });
    connect(m_edgeEnable, &QCheckBox::clicked, this, [this](bool on) {
        if (m_onEdgeSwitch)
            m_onEdgeSwitch(on);
    });
    connect(m_textPage, &QPushButton::clicked, this, [this] {
        if (m_onTextPage)
            m_onTextPage();
    });
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int mode) {
        m_change.bevelMode = mode;
        Change(orvia::ui::BevelChange::kBevelMode);
    });
}

void CBevelPropPage::Load(double characterDepth, double bevelDepth, int32_t mode, int32_t type, int32_t smoothness)
{
    m_change.characterDepth = characterDepth;
    m_change.bevelDepth = bevelDepth;
    m_change.bevelMode = mode;
    m_change.bevelType = type;
    m_change.smoothness = smoothness;
    m_change.mask = 0;
    ShowValues();
}

void CBevelPropPage::ShowValues()
{
    m_showing = true;
    m_characterDepthSpin->setValue(m_change.characterDepth);
    m_characterDepthSlider->setValue(BevelSliderPosition(m_change.characterDepth, kCharacterDepthPerStep));
    m_bevelDepthSpin->setValue(m_change.bevelDepth);
    m_bevelDepthSlider->setValue(BevelSliderPosition(m_change.bevelDepth, kBevelDepthPerStep));
    m_smoothnessSpin->setValue(m_change.smoothness);
    m_smoothnessSlider->setValue(m_change.smoothness);
    for (int type = 0; type < kBevelTypes; ++type)
        m_typeButtons[static_cast<size_t>(type)]->setChecked(type == m_change.bevelType);
    for (int mode = 0; mode < 3; ++mode)
        m_modeButtons[static_cast<size_t>(mode)]->setChecked(mode == m_change.bevelMode);
    m_showing = false;
    ApplyEnableRules();
}

void CBevelPropPage::ShowEdgeEnabled(bool on)
{
    m_edgeEnable->setChecked(on);
}

// Mode and bevel depth mean something only with a bevel.
void CBevelPropPage::ApplyEnableRules()
{
    const bool bevel = m_change.bevelType != 0;
    m_modeBox->setEnabled(bevel);
    m_depthBox->setEnabled(bevel);
}

void CBevelPropPage::Change(uint32_t bit)
{
    m_change.mask |= bit;
    Send();
}

void CBevelPropPage::Send()
{
    if (m_change.mask == 0)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(up)) {
            sheet->Report(this, m_change);
            break;
        }
    }
    m_change.mask = 0;
}

void CBevelPropPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Send();
    QWidget::mouseReleaseEvent(event);
}
