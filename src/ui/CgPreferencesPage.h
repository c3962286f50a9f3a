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
// windows when the page is saved. The default keyboard language is not offered: the program does
// not switch keyboard layouts. User-interface thread only.

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace orvia {

class CPreferences;

class CCgPreferencesPage : public QWidget
{
public:
    explicit CCgPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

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

private:
    QCheckBox* AddCheck(const char* text, int32_t value);
    void FollowComplexScripting();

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
};

} // namespace orvia
