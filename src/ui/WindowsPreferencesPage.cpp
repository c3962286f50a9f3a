#include "ui/WindowsPreferencesPage.h"

#include "core/preferences/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace orvia {

namespace {

struct BasicWindowBox
{
    const char* label;
    int index; // in the store's "Basic Windows" order
};

// In the page's order.
constexpr std::array<BasicWindowBox, CWindowsPreferencesPage::kBasicWindowCount> kBasicWindowBoxes = {{
    {"Sc&ene Tree", 6},
    {"&Scene Graph", 5},
    {"&Timeline", 7},
    {"&Macros", 8},
    {"&Browser", 0},
    {"&Properties", 4},
    {"&Keyframe Graph", 2},
    {"Play&list", 3},
    {"&Clip Control", 1},
}};

struct SwitchBox
{
    const char* label;
    PrefInt slot;
    int group; // 0 "Canvas", 1 "Numeric Entry", 2 none, 3 "Status Bar Info"
};

constexpr std::array<SwitchBox, CWindowsPreferencesPage::kSwitchCount> kSwitchBoxes = {{
    {"&Display All Frame Buffers", PrefInt::DisplayAllFrameBuffers, 0},
    {"L&ock Canvas Size and Position", PrefInt::LockCanvas, 0},
    {"Lock &Viewport Sizes", PrefInt::LockViewports, 0},
    {"Clone Canvas &Window", PrefInt::ClonePreview, 0},
    {"Enable &Numeric Keypad", PrefInt::NumberPadEntry, 1},
    {"Use English Keyboard for Menu Input", PrefInt::ForceEnglishInUi, 1},
    {"Use Right-side Modifier Keys as Accelerators", PrefInt::RightSideModifierKeys, 1},
    {"Anchor Scene Windows", PrefInt::AnchorSceneWindows, 2},
    {"Update During Playback", PrefInt::StatusUpdatesDuringPlay, 3},
}};

QCheckBox* Box(const char* label, bool on)
{
    auto* box = new QCheckBox(QString::fromUtf8(label));
    box->setChecked(on);
    return box;
}

} // namespace

CWindowsPreferencesPage::CWindowsPreferencesPage(const CPreferences& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Windows"));
    auto* basic = new QGroupBox(QStringLiteral("Basic Windows"));
    auto* basicLayout = new QVBoxLayout(basic);
    for (const BasicWindowBox& entry : kBasicWindowBoxes) {
        m_windows[entry.index] = Box(entry.label, preferences.BasicWindow(entry.index) != 0);
        basicLayout->addWidget(m_windows[entry.index]);
    }
    QGroupBox* groups[] = {new QGroupBox(QStringLiteral("Canvas")), new QGroupBox(QStringLiteral("Numeric Entry")),
                           nullptr, new QGroupBox(QStringLiteral("Status Bar Info"))};
    QVBoxLayout* groupLayouts[] = {new QVBoxLayout(groups[0]), new QVBoxLayout(groups[1]), new QVBoxLayout,
                                   new QVBoxLayout(groups[3])};
    m_statusInfo = new QComboBox;
    for (const char* item : {"Default", "OpenGL", "Screen", "None"})
        m_statusInfo->addItem(QString::fromUtf8(item));
    const int32_t info = preferences.Get(PrefInt::StatusBarOptions);
    m_statusInfo->setCurrentIndex(info >= 0 && info < m_statusInfo->count() ? info : 0);
    // Shown as it is stored; nothing on this page enables the choice.
    m_statusInfo->setEnabled(false);
    groupLayouts[3]->addWidget(m_statusInfo);
    for (std::size_t i = 0; i < kSwitchBoxes.size(); ++i) {
        m_switches[i] = Box(kSwitchBoxes[i].label, preferences.IsOn(kSwitchBoxes[i].slot));
        groupLayouts[kSwitchBoxes[i].group]->addWidget(m_switches[i]);
    }
    auto* layout = new QGridLayout(this);
    layout->addWidget(basic, 0, 0, 3, 1);
    layout->addWidget(groups[0], 0, 1);
    layout->addWidget(groups[1], 1, 1);
    layout->addLayout(groupLayouts[2], 2, 1);
    layout->addWidget(groups[3], 3, 1);
}

QCheckBox* CWindowsPreferencesPage::Switch(PrefInt slot) const
{
    for (std::size_t i = 0; i < kSwitchBoxes.size(); ++i) {
        if (kSwitchBoxes[i].slot == slot)
            return m_switches[i];
    }
    return nullptr;
}

void CWindowsPreferencesPage::Save(CPreferences& preferences) const
{
    for (int i = 0; i < kBasicWindowCount; ++i)
        preferences.SetBasicWindow(i, m_windows[i]->isChecked() ? 1 : 0);
    for (std::size_t i = 0; i < kSwitchBoxes.size(); ++i)
        preferences.Set(kSwitchBoxes[i].slot, m_switches[i]->isChecked() ? 1 : 0);
}

} // namespace orvia
