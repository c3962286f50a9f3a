#pragma once

// CAlignmentPreferencesPage: the "Alignment" page of the preferences
// dialog: the canvas alignment grid's spacing (2 to 100 per axis), snapping
// and display per axis. "&Apply" writes the page into the store at once and
// redraws the canvas view so that the grid shows the change; the tolerance
// is carried through unchanged. User-interface thread only.

#include <QWidget>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace orvia {

class CPreferences;

class CAlignmentPreferencesPage : public QWidget
{
public:
    explicit CAlignmentPreferencesPage(CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;

    QSpinBox* Spacing(int axis) const { return m_spacing[axis]; }
    QCheckBox* Snap(int axis) const { return m_snap[axis]; }
    QCheckBox* Show(int axis) const { return m_show[axis]; }
    QPushButton* ApplyButton() const { return m_apply; }

private:
    CPreferences& m_preferences;
    QSpinBox* m_spacing[2] = {};
    QCheckBox* m_snap[2] = {};
    QCheckBox* m_show[2] = {};
    QPushButton* m_apply = nullptr;
};

} // namespace orvia
