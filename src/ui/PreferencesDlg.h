#pragma once

// CPreferencesDlg: the preferences dialog ("Preferences") over the
// preference store: the pages "CG Preferences", "Spelling", "Default
// Paths", "Animation Settings", "Browser", "Alignment", "Windows" and
// "Diagnostics", in that order, the first one shown. It has one button, OK,
// which writes every page into the store (SaveAll), hands the movie preload
// to the movie subsystem and accepts. Closed with
// its close box, it writes only the page in view into the store and is
// rejected: the store keeps those edits, but the caller does not write the
// settings. "Diagnostics" edits the crash handler's settings, not the store,
// each change at once. User-interface thread only.

#include <QDialog>

class QCloseEvent;
class QPushButton;
class QTabWidget;

namespace orvia {

class CAlignmentPreferencesPage;
class CAnimationPreferencesPage;
class CBrowserPreferencesPage;
class CCgPreferencesPage;
class CDiagnosticsPreferencesPage;
class CPathPreferencesPage;
class CPreferences;
class CSpellingPreferencesPage;
class CWindowsPreferencesPage;

class CPreferencesDlg : public QDialog
{
public:
    CPreferencesDlg(CPreferences& preferences, const QString& caption, QWidget* parent = nullptr);

    void SaveAll();

    QTabWidget* Pages() const { return m_pages; }
    CCgPreferencesPage* CgPage() const { return m_cg; }
    CSpellingPreferencesPage* SpellingPage() const { return m_spelling; }
    CPathPreferencesPage* PathPage() const { return m_paths; }
    CAnimationPreferencesPage* AnimationPage() const { return m_animation; }
    CBrowserPreferencesPage* BrowserPage() const { return m_browser; }
    CAlignmentPreferencesPage* AlignmentPage() const { return m_alignment; }
    CWindowsPreferencesPage* WindowsPage() const { return m_windows; }
    CDiagnosticsPreferencesPage* DiagnosticsPage() const { return m_diagnostics; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveShownPage();

    CPreferences& m_preferences;
    QTabWidget* m_pages = nullptr;
    CCgPreferencesPage* m_cg = nullptr;
    CSpellingPreferencesPage* m_spelling = nullptr;
    CPathPreferencesPage* m_paths = nullptr;
    CAnimationPreferencesPage* m_animation = nullptr;
    CBrowserPreferencesPage* m_browser = nullptr;
    CAlignmentPreferencesPage* m_alignment = nullptr;
    CWindowsPreferencesPage* m_windows = nullptr;
    CDiagnosticsPreferencesPage* m_diagnostics = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace orvia
