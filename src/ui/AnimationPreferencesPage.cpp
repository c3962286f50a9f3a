#include "ui/AnimationPreferencesPage.h"

#include "core/preferences/Preferences.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputFeatures.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/MovieDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

// The stored length's range, shown one frame shorter.
constexpr int kLongestShownLength = 999998;
constexpr int kLeastStoredPreload = 2;
// The rate of the length control without a main frame's canvas rate.
constexpr float kRateWithoutMainFrame = 30.0f;

QCheckBox* CheckBox(const char* text, bool on)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked(on);
    return box;
}

// Whether any frame buffer asks "Animation Ready. Continue?" before it plays
// (its start-unconfirmed feature clear): only then does the prompt matter.
bool AnyBufferPromptsToPlay()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    for (int32_t number = 0; manager && number < manager->GetCount(); ++number) {
        const auto* buffer = dynamic_cast<const CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (buffer && buffer->GetFeature(OutputFeature::kStartsUnconfirmed) == 0)
            return true;
    }
    return false;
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
    m_promptToPlay->setEnabled(AnyBufferPromptsToPlay());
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
    m_renderMode = new QComboBox;
    m_renderMode->addItem(QStringLiteral("Normal"), 0);
    m_renderMode->addItem(QStringLiteral("Fast"), 1);
    m_renderMode->addItem(QStringLiteral("Fast/Fix Key"), 4);
    m_renderMode->setCurrentIndex(std::max(0, m_renderMode->findData(preferences.RenderMode())));
    m_renderMode->setVisible(false);
    m_framesPerSecond = preferences.FrameRate();

    m_moviePreload = new QSpinBox;
    m_moviePreload->setRange(0, ui::IMovieDefaults::kMostPreloadFrames);
    m_movieThread = new QRadioButton(QStringLiteral("Thread"));
    m_movieProcess = new QRadioButton(QStringLiteral("Process"));
    const ui::IMovieDefaults* movies = Service<ui::IMovieDefaults>();
    const bool mediaService = movies && movies->IsMediaServiceRunning();
    m_moviePreload->setValue(movies ? movies->GetDefaultPreloadFrames() : 0);
    const bool inProcess = movies && movies->GetDefaultPreloadMode() == ui::IMovieDefaults::kProcessPreload;
    (inProcess ? m_movieProcess : m_movieThread)->setChecked(true);
    auto* moviePreload = new QGroupBox(QStringLiteral("Default Movie Preload"));
    auto* movieLayout = new QHBoxLayout(moviePreload);
    movieLayout->addWidget(m_moviePreload);
    movieLayout->addWidget(new QLabel(QStringLiteral("Frames")));
    movieLayout->addWidget(m_movieThread);
    movieLayout->addWidget(m_movieProcess);
    moviePreload->setEnabled(mediaService);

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
    layout->addWidget(moviePreload, 3, 1);
    layout->addWidget(m_renderMode, 4, 0);
}

int32_t CAnimationPreferencesPage::LongestLength(float framesPerSecond)
{
    const float rate = framesPerSecond > 0.0f ? framesPerSecond : kRateWithoutMainFrame;
    return CCurrentTime::kMaximumMinutes * 60 * static_cast<int32_t>(std::lround(rate));
}

void CAnimationPreferencesPage::ApplyOnOk() const
{
    ui::IMovieDefaults* movies = Service<ui::IMovieDefaults>();
    if (!movies || !movies->IsMediaServiceRunning())
        return;
    movies->SetDefaultPreloadFrames(m_moviePreload->value());
    movies->SetDefaultPreloadMode(m_movieProcess->isChecked() ? ui::IMovieDefaults::kProcessPreload
                                                              : ui::IMovieDefaults::kThreadPreload);
}

void CAnimationPreferencesPage::Save(CPreferences& preferences) const
{
    const int32_t longest = LongestLength(m_framesPerSecond);
    const int32_t length = m_length->value() + 1;
    if (length > longest) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
            QStringLiteral("Maximum animation length is %1 minutes").arg(CCurrentTime::kMaximumMinutes), MB_OK));
        m_length->setValue(longest);
    } else {
        preferences.Set(PrefInt::DefaultAnimLength, length);
    }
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
    preferences.SetRenderMode(m_renderMode->currentData().toInt());
}

} // namespace orvia
