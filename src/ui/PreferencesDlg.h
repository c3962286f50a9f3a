#pragma once

// CPreferencesDlg: the preferences dialog ("Preferences") over the
// preference store: the pages "CG Preferences", "Default Paths", "Animation
// Settings" and "Alignment", in that order, the first one shown. It has one
// button, OK, which writes every page into the store (SaveAll) and accepts.
// Closed with its close box, it writes only the page in view into the store
// and is rejected: the store keeps those edits, but the caller does not
// write the settings. User-interface thread only.

#include <QDialog>

class QCloseEvent;
class QPushButton;
class QTabWidget;

namespace orvia {

class CAlignmentPreferencesPage;
class CAnimationPreferencesPage;
class CCgPreferencesPage;
class CPathPreferencesPage;
class CPreferences;

class CPreferencesDlg : public QDialog
{
public:
    CPreferencesDlg(CPreferences& preferences, const QString& caption, QWidget* parent = nullptr);

    void SaveAll();

    QTabWidget* Pages() const { return m_pages; }
    CCgPreferencesPage* CgPage() const { return m_cg; }
    CPathPreferencesPage* PathPage() const { return m_paths; }
    CAnimationPreferencesPage* AnimationPage() const { return m_animation; }
    CAlignmentPreferencesPage* AlignmentPage() const { return m_alignment; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveShownPage();

    CPreferences& m_preferences;
    QTabWidget* m_pages = nullptr;
    CCgPreferencesPage* m_cg = nullptr;
    CPathPreferencesPage* m_paths = nullptr;
    CAnimationPreferencesPage* m_animation = nullptr;
    CAlignmentPreferencesPage* m_alignment = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace orvia
