#include "ui/PreferencesDlg.h"

#include "ui/AlignmentPreferencesPage.h"
#include "ui/AnimationPreferencesPage.h"
#include "ui/BrowserPreferencesPage.h"
#include "ui/CgPreferencesPage.h"
#include "ui/DiagnosticsPreferencesPage.h"
#include "ui/PathPreferencesPage.h"
#include "ui/SpellingPreferencesPage.h"
#include "ui/WindowsPreferencesPage.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvia {

CPreferencesDlg::CPreferencesDlg(CPreferences& preferences, const QString& caption, QWidget* parent)
    : QDialog(parent), m_preferences(preferences)
{
    setWindowTitle(caption);
    m_pages = new QTabWidget;
    m_cg = new CCgPreferencesPage(preferences);
    m_spelling = new CSpellingPreferencesPage(preferences);
    m_paths = new CPathPreferencesPage(preferences);
    m_animation = new CAnimationPreferencesPage(preferences);
    m_browser = new CBrowserPreferencesPage(preferences);
    m_alignment = new CAlignmentPreferencesPage(preferences);
    m_windows = new CWindowsPreferencesPage(preferences);
    m_diagnostics = new CDiagnosticsPreferencesPage;
    m_pages->addTab(m_cg, QStringLiteral("CG Preferences"));
    m_pages->addTab(m_spelling, QStringLiteral("Spelling"));
    m_pages->addTab(m_paths, QStringLiteral("Default Paths"));
    m_pages->addTab(m_animation, QStringLiteral("Animation Settings"));
    m_pages->addTab(m_browser, QStringLiteral("Browser"));
    m_pages->addTab(m_alignment, QStringLiteral("Alignment"));
    m_pages->addTab(m_windows, QStringLiteral("Windows"));
    m_pages->addTab(m_diagnostics, QStringLiteral("Diagnostics"));
    m_pages->setCurrentIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        SaveAll();
        m_animation->ApplyOnOk();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

void CPreferencesDlg::SaveAll()
{
    m_cg->Save(m_preferences);
    m_spelling->Save(m_preferences);
    m_paths->Save(m_preferences);
    m_animation->Save(m_preferences);
    m_browser->Save(m_preferences);
    m_alignment->Save(m_preferences);
    m_windows->Save(m_preferences);
}

void CPreferencesDlg::SaveShownPage()
{
    QWidget* shown = m_pages->currentWidget();
    if (shown == m_cg)
        m_cg->Save(m_preferences);
    else if (shown == m_paths)
        m_paths->Save(m_preferences);
    else if (shown == m_animation)
        m_animation->Save(m_preferences);
    else if (shown == m_alignment)
        m_alignment->Save(m_preferences);
    else if (shown == m_spelling)
        m_spelling->Save(m_preferences);
    else if (shown == m_browser)
        m_browser->Save(m_preferences);
    else if (shown == m_windows)
        m_windows->Save(m_preferences);
}

void CPreferencesDlg::closeEvent(QCloseEvent* event)
{
    SaveShownPage();
    event->accept();
    reject();
}

} // namespace orvia
