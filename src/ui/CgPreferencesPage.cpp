#include "ui/CgPreferencesPage.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/ports/KeyboardLayoutList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvia {

namespace {

// A group of two radio buttons, the first ticked when `first` is true.
QGroupBox* RadioPair(const char* title, QRadioButton* one, QRadioButton* two, bool first)
{
    auto* group = new QGroupBox(QString::fromUtf8(title));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(one);
    layout->addWidget(two);
    (first ? one : two)->setChecked(true);
    return group;
}

QSpinBox* NumberBox(int32_t low, int32_t high, int32_t value)
{
    auto* box = new QSpinBox;
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

CCgPreferencesPage::CCgPreferencesPage(CPreferences& preferences, QWidget* parent)
    : QWidget(parent), m_store(preferences)
{
    setObjectName(QStringLiteral("CG Preferences"));
    const auto on = [&preferences](PrefInt slot) { return preferences.IsOn(slot); };
    m_iBeam = new QRadioButton(QStringLiteral("&I-Beam"));
    m_box = new QRadioButton(QStringLiteral("&Box"));
    m_fullScreen = new QRadioButton(QStringLiteral("&Full Screen"));
    m_windowed = new QRadioButton(QStringLiteral("&Windowed"));
    m_shiftSelected = new QRadioButton(QStringLiteral("Selected Ob&jects"));
    m_shiftAll = new QRadioButton(QStringLiteral("A&ll Objects"));
    m_completionDelete = new QRadioButton(QStringLiteral("Delete"));
    m_completionCanvas = new QRadioButton(QStringLiteral("Return to Canvas"));
    m_exportCurrent = new QRadioButton(QStringLiteral("Current Transition"));
    m_exportAll = new QRadioButton(QStringLiteral("All Transitions"));
    m_tabWidth = NumberBox(1, 2000, preferences.Get(PrefInt::GlobalTabSpacing));
    m_readNextRange = NumberBox(0, 99999999, preferences.Get(PrefInt::ReadNextRange));

    auto* layout = new QGridLayout(this);
    layout->addWidget(RadioPair("Cursor Shape", m_iBeam, m_box, preferences.Get(PrefInt::CursorShape) > 0), 0, 0);
    layout->addWidget(RadioPair("Initial Edit Mode", m_fullScreen, m_windowed,
                                preferences.Get(PrefInt::FullScreen2Mode) == 1),
                      0, 1);
    layout->addWidget(RadioPair("Shift Page", m_shiftSelected, m_shiftAll, preferences.Get(PrefInt::ShiftPage) != 1),
                      1, 0);
    layout->addWidget(RadioPair("Completion Mode", m_completionDelete, m_completionCanvas,
                                preferences.Get(PrefInt::OsgSendCanvas) != 1),
                      1, 1);
    layout->addWidget(RadioPair("Node Export", m_exportCurrent, m_exportAll,
                                preferences.Get(PrefInt::ExportAllTransitions) != 1),
                      2, 0);

    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("&Tab Width"), m_tabWidth);
    numbers->addRow(QStringLiteral("&Read Next Range"), m_readNextRange);
    layout->addLayout(numbers, 2, 1);

    auto* show = new QGroupBox(QStringLiteral("Show"));
    auto* showLayout = new QVBoxLayout(show);
    showLayout->addWidget(m_safeTitle = AddCheck("&Safe Title", on(PrefInt::DisplaySafeTitle)));
    showLayout->addWidget(m_safeTitle4x3 = AddCheck("&4:3 Title in 16:9", on(PrefInt::Show4x3SafeTitle)));
    showLayout->addWidget(m_selectionGuides = AddCheck("Selection Guides", on(PrefInt::ShowSelectionGuides)));
    showLayout->addWidget(m_textFrames = AddCheck("Text Frames", on(PrefInt::ShowTextTitles)));
    layout->addWidget(show, 3, 0);

    auto* confirm = new QGroupBox(QStringLiteral("Confirm"));
    auto* confirmLayout = new QVBoxLayout(confirm);
    confirmLayout->addWidget(m_confirmDelete = AddCheck("On &Delete Msg", on(PrefInt::ConfirmOnErase)));
    confirmLayout->addWidget(m_confirmOverwrite = AddCheck("On &Overwrite", on(PrefInt::ConfirmOnOverwrite)));
    confirmLayout->addWidget(m_confirmPaste = AddCheck("On Paste Multiple KFs", on(PrefInt::ConfirmOnPasteKeyFrames)));
    layout->addWidget(confirm, 3, 1);

    auto* recall = new QGroupBox(QStringLiteral("Save/Recall"));
    auto* recallLayout = new QVBoxLayout(recall);
    recallLayout->addWidget(m_alphanumeric = AddCheck("Use Alphanumeric Messaging", on(PrefInt::UseAlphanumericMessages)));
    recallLayout->addWidget(m_disableUndo = AddCheck("Disable &Undo", on(PrefInt::DisableCgUndo)));
    recallLayout->addWidget(m_autoIncrement = AddCheck("&Auto-Increment on Read/Record", on(PrefInt::AutoIncrementOnSave)));
    recallLayout->addWidget(m_numberPerBuffer =
                                AddCheck("Track &Message Number Per FB", on(PrefInt::MessageNumberTracksFrameBuffer)));
    layout->addWidget(recall, 4, 0);

    auto* language = new QGroupBox(QStringLiteral("Language Options"));
    auto* languageLayout = new QVBoxLayout(language);
    languageLayout->addWidget(m_complex = AddCheck("Comple&x Scripting", on(PrefInt::ComplexScripting)));
    languageLayout->addWidget(m_unicodeOnly = AddCheck("U&nicode Only", on(PrefInt::UnicodeOnly)));
    languageLayout->addWidget(m_digits = AddCheck("Di&git Substitution", on(PrefInt::DigitSubstitution)));
    languageLayout->addWidget(m_rightToLeft = AddCheck("RTL Input Mod&e", on(PrefInt::RightToLeftMode)));
    languageLayout->addWidget(m_externalIme = AddCheck("Using External IME", on(PrefInt::ExternalIme)));
    languageLayout->addWidget(m_unicodeDbLink = AddCheck("Unicode DBLin&k", on(PrefInt::UnicodeDbLink)));
    m_language = new QComboBox;
    languageLayout->addWidget(new QLabel(QStringLiteral("Default Language")));
    languageLayout->addWidget(m_language);
    FillLanguages(static_cast<uint32_t>(preferences.Get(PrefInt::DefaultLanguage)));
    connect(m_language, &QComboBox::activated, this, [this](int index) { ChooseLanguage(index); });
    layout->addWidget(language, 4, 1);

    connect(m_complex, &QCheckBox::toggled, this, [this] { FollowComplexScripting(); });
    FollowComplexScripting();
}

QCheckBox* CCgPreferencesPage::AddCheck(const char* text, int32_t value)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked(value != 0);
    return box;
}

void CCgPreferencesPage::FillLanguages(uint32_t stored)
{
    const ui::IKeyboardLayoutList* layouts = Service<ui::IKeyboardLayoutList>();
    if (!layouts)
        return;
    QStringList shown;
    for (const ui::KeyboardLayoutEntry& layout : layouts->KeyboardLayouts()) {
        const QString text = QStringLiteral("%1 %2 (%3)").arg(layout.abbreviation.left(2), layout.language, layout.country);
        if (shown.contains(text))
            continue;
        shown.push_back(text);
        m_language->addItem(text, QVariant::fromValue(layout.handle));
        if (layout.handle == stored)
            m_language->setCurrentIndex(m_language->count() - 1);
    }
}

void CCgPreferencesPage::ChooseLanguage(int index)
{
    if (index < 0 || index >= m_language->count())
        return;
    m_chosenLanguage = m_language->itemText(index);
    m_chosenLayout = m_language->itemData(index).toUInt();
    // The layout is the keyboard's, and the stored default, at once.
    SwitchKeyboardLayout(m_chosenLayout, true);
    m_store.Set(PrefInt::DefaultLanguage, static_cast<int32_t>(m_chosenLayout));
    m_store.Set(PrefInt::ChangeDefaultLanguage, 1);
}

void CCgPreferencesPage::FollowComplexScripting()
{
    m_rightToLeft->setEnabled(m_complex->isChecked());
    m_digits->setEnabled(m_complex->isChecked());
}

void CCgPreferencesPage::Save(CPreferences& preferences) const
{
    const auto set = [&preferences](PrefInt slot, bool on) { preferences.Set(slot, on ? 1 : 0); };
    set(PrefInt::CursorShape, m_iBeam->isChecked());
    set(PrefInt::FullScreen2Mode, m_fullScreen->isChecked());
    set(PrefInt::ShiftPage, m_shiftAll->isChecked());
    set(PrefInt::ExportAllTransitions, m_exportAll->isChecked());
    set(PrefInt::OsgSendCanvas, m_completionCanvas->isChecked());
    if (preferences.Get(PrefInt::GlobalTabSpacing) != m_tabWidth->value()) {
        preferences.Set(PrefInt::GlobalTabSpacing, m_tabWidth->value());
        // The canvas document's text windows take a changed tab width at once.
        if (CTimelineDoc* document = Service<CTimelineDoc>())
            document->SetGlobalTabSpacing(m_tabWidth->value());
    }
    preferences.Set(PrefInt::ReadNextRange, m_readNextRange->value());
    set(PrefInt::DisplaySafeTitle, m_safeTitle->isChecked());
    set(PrefInt::Show4x3SafeTitle, m_safeTitle4x3->isChecked());
    set(PrefInt::ShowSelectionGuides, m_selectionGuides->isChecked());
    set(PrefInt::ShowTextTitles, m_textFrames->isChecked());
    set(PrefInt::ConfirmOnErase, m_confirmDelete->isChecked());
    set(PrefInt::ConfirmOnOverwrite, m_confirmOverwrite->isChecked());
    set(PrefInt::ConfirmOnPasteKeyFrames, m_confirmPaste->isChecked());
    set(PrefInt::UseAlphanumericMessages, m_alphanumeric->isChecked());
    set(PrefInt::DisableCgUndo, m_disableUndo->isChecked());
    set(PrefInt::AutoIncrementOnSave, m_autoIncrement->isChecked());
    set(PrefInt::MessageNumberTracksFrameBuffer, m_numberPerBuffer->isChecked());
    set(PrefInt::ComplexScripting, m_complex->isChecked());
    set(PrefInt::UnicodeOnly, m_unicodeOnly->isChecked());
    set(PrefInt::DigitSubstitution, m_digits->isChecked());
    // Right-to-left input needs complex scripting, whatever its own box says.
    set(PrefInt::RightToLeftMode, m_complex->isChecked() && m_rightToLeft->isChecked());
    set(PrefInt::ExternalIme, m_externalIme->isChecked());
    set(PrefInt::UnicodeDbLink, m_unicodeDbLink->isChecked());
    if (m_chosenLayout != 0) {
        preferences.Set(PrefInt::DefaultLanguage, static_cast<int32_t>(m_chosenLayout));
        preferences.Set(PrefInt::ChangeDefaultLanguage, 1);
    }
}

} // namespace orvia
