#pragma once

// CCgPreferencesPage: the "CG Preferences" page of the preferences dialog:
// the cursor shape, the initial edit mode, the tab width, what the canvas
// shows (safe title, the 4:3 title in 16:9, selection guides, text frames),
// the confirmations, message numbering on save and recall (alphanumeric
// messages, auto-increment, the number per frame buffer, the read-next
// range), undo, the end of a shift-page operation, the completion mode,
// the node export scope and the language options of text entry.
//
// "RTL Input Mode" and "Digit Substitution" are enabled only while "Complex
// Scripting" is ticked; right-to-left input is saved on only when both are
// ticked. A changed tab width is handed to the canvas document's text
// windows when the page is saved. "Default Language" lists the installed
// keyboard layouts (ui::IKeyboardLayoutList) as "%.2s %s (%s)" (the first
// two letters of the abbreviated language name, the language, the
// country), each text once; choosing one activates that layout at once and
// stores it in the page's store as the default language with "CHANGE
// DEFAULT LANG" 1 (saving stores it again). User-interface thread only.

#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace orvia {

class CPreferences;

class CCgPreferencesPage : public QWidget
{
public:
    // `preferences` is the store the page edits (a chosen language goes into it at once).
    explicit CCgPreferencesPage(CPreferences& preferences, QWidget* parent = nullptr);

    // Writes the page's values into the store.
    void Save(CPreferences& preferences) const;

    QRadioButton* IBeamCursor() const { return m_iBeam; }
    QSpinBox* TabWidth() const { return m_tabWidth; }
    QSpinBox* ReadNextRange() const { return m_readNextRange; }
    QCheckBox* AlphanumericMessages() const { return m_alphanumeric; }
    QCheckBox* DisableUndo() const { return m_disableUndo; }
    QCheckBox* ComplexScripting() const { return m_complex; }
    QCheckBox* UnicodeOnly() const { return m_unicodeOnly; }
    QCheckBox* DigitSubstitution() const { return m_digits; }
    QCheckBox* RightToLeft() const { return m_rightToLeft; }
    QCheckBox* ExternalIme() const { return m_externalIme; }
    QComboBox* DefaultLanguage() const { return m_language; }

    // A language of the list chosen.
    void ChooseLanguage(int index);

private:
    QCheckBox* AddCheck(const char* text, int32_t value);
    void FillLanguages(uint32_t stored);
    void FollowComplexScripting();

    CPreferences& m_store;
    QRadioButton* m_iBeam = nullptr;
    QRadioButton* m_box = nullptr;
    QRadioButton* m_fullScreen = nullptr;
    QRadioButton* m_windowed = nullptr;
    QSpinBox* m_tabWidth = nullptr;
    QCheckBox* m_safeTitle = nullptr;
    QCheckBox* m_safeTitle4x3 = nullptr;
    QCheckBox* m_selectionGuides = nullptr;
    QCheckBox* m_textFrames = nullptr;
    QCheckBox* m_confirmDelete = nullptr;
    QCheckBox* m_confirmOverwrite = nullptr;
    QCheckBox* m_confirmPaste = nullptr;
    QCheckBox* m_alphanumeric = nullptr;
    QCheckBox* m_disableUndo = nullptr;
    QCheckBox* m_autoIncrement = nullptr;
    QCheckBox* m_numberPerBuffer = nullptr;
    QSpinBox* m_readNextRange = nullptr;
    QRadioButton* m_shiftSelected = nullptr;
    QRadioButton* m_shiftAll = nullptr;
    QRadioButton* m_completionDelete = nullptr;
    QRadioButton* m_completionCanvas = nullptr;
    QRadioButton* m_exportCurrent = nullptr;
    QRadioButton* m_exportAll = nullptr;
    QCheckBox* m_complex = nullptr;
    QCheckBox* m_unicodeOnly = nullptr;
    QCheckBox* m_digits = nullptr;
    QCheckBox* m_rightToLeft = nullptr;
    QCheckBox* m_externalIme = nullptr;
    QCheckBox* m_unicodeDbLink = nullptr;
    QComboBox* m_language = nullptr;
    // The chosen layout (0: none chosen while the page was open) and its text.
    uint32_t m_chosenLayout = 0;
    QString m_chosenLanguage;
};

} // namespace orvia
