#include "ui/AnimationPreferencesPage.h"

#include "core/preferences/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia {

namespace {

// The stored length's range, shown one frame shorter.
constexpr int kLongestShownLength = 999998;
constexpr int kLeastStoredPreload = 2;

QCheckBox* CheckBox(const char* text, bool on)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked(on);
    return box;
}

QGroupBox* Group(const char* title, QWidget* content)
{
    auto* group = new QGroupBox(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

CAnimationPreferencesPage::CAnimationPreferencesPage(const CPreferences& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Animation Settings"));
    m_length = new QSpinBox;
    m_length->setRange(0, kLongestShownLength);
    m_length->setSuffix(QStringLiteral(" frames"));
    m_length->setValue(std::max(0, preferences.Get(PrefInt::DefaultAnimLength) - 1));

    auto* interpolation = new QGroupBox(QStringLiteral("Interpolation"));
    auto* interpolationLayout = new QVBoxLayout(interpolation);
    const char* names[3] = {"&Linear", "&Spline", "&None"};
    for (int i = 0; i < 3; ++i) {
        m_interpolation[i] = new QRadioButton(QString::fromUtf8(names[i]));
        interpolationLayout->addWidget(m_interpolation[i]);
    }
    const int32_t chosen = preferences.Get(PrefInt::DefaultInterpolation);
    m_interpolation[chosen >= 0 && chosen <= 2 ? chosen : 0]->setChecked(true);

    m_preview = CheckBox("Show &Preview Frame", preferences.IsOn(PrefInt::PreviewMode));
    m_promptToPlay = CheckBox("Prompt to play on Har&dware", preferences.IsOn(PrefInt::PromptToPlay));
    m_autoPlay = CheckBox("&AutoPlay On Read", preferences.IsOn(PrefInt::AutoPlayOnRead));
    m_clipsPause = CheckBox("&Clips Honor Pause at Start", preferences.ClipsPauseAtStart());
    m_meter = CheckBox("Show Per&formance Meter", preferences.IsOn(PrefInt::ShowPerformanceMeter));
    m_quaternions = CheckBox("Use Quaternions", preferences.IsOn(PrefInt::UseQuaternions));
    m_preload = new QSpinBox;
    m_preload->setRange(1, 999999);
    m_preload->setSuffix(QStringLiteral(" frames"));
    m_preload->setValue(std::max(1, preferences.Get(PrefInt::KorPreloadFrames)));
    m_pauseRelease = new QComboBox;
    m_pauseRelease->addItem(QStringLiteral("Message"), 1);
    m_pauseRelease->addItem(QStringLiteral("Current FB"), 2);
    m_pauseRelease->addItem(QStringLiteral("All FBs"), 3);
    m_pauseRelease->setCurrentIndex(std::max(0, m_pauseRelease->findData(preferences.Get(PrefInt::PauseRelease))));
    m_gpiRelease = CheckBox("Release GP&I Pause", preferences.IsOn(PrefInt::KeyReleasesGpiPause));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Group("Animation Len&gth", m_length), 0, 0);
    layout->addWidget(interpolation, 1, 0);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {m_preview, m_promptToPlay, m_autoPlay, m_clipsPause, m_meter})
        switches->addWidget(box);
    layout->addLayout(switches, 0, 1, 2, 1);
    layout->addWidget(Group("Message Defaults", m_quaternions), 2, 0);
    layout->addWidget(Group("Streaming Preload", m_preload), 2, 1);
    auto* pause = new QGroupBox(QStringLiteral("Release Key Pause"));
    auto* pauseLayout = new QVBoxLayout(pause);
    pauseLayout->addWidget(m_pauseRelease);
    pauseLayout->addWidget(m_gpiRelease);
    layout->addWidget(pause, 3, 0);
}

void CAnimationPreferencesPage::Save(CPreferences& preferences) const
{
    preferences.Set(PrefInt::DefaultAnimLength, m_length->value() + 1);
    for (int i = 0; i < 3; ++i) {
        if (m_interpolation[i]->isChecked())
            preferences.Set(PrefInt::DefaultInterpolation, i);
    }
    preferences.Set(PrefInt::PromptToPlay, m_promptToPlay->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::PreviewMode, m_preview->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::ShowPerformanceMeter, m_meter->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::UseQuaternions, m_quaternions->isChecked() ? 1 : 0);
    preferences.SetClipsPauseAtStart(m_clipsPause->isChecked());
    preferences.Set(PrefInt::AutoPlayOnRead, m_autoPlay->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::PauseRelease, m_pauseRelease->currentData().toInt());
    preferences.Set(PrefInt::KeyReleasesGpiPause, m_gpiRelease->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::KorPreloadFrames, std::max(kLeastStoredPreload, m_preload->value()));
}

} // namespace orvia
