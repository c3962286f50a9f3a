#include "ui/PreferencesDlg.h"

#include "ui/AlignmentPreferencesPage.h"
#include "ui/AnimationPreferencesPage.h"
#include "ui/CgPreferencesPage.h"
#include "ui/PathPreferencesPage.h"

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
    m_paths = new CPathPreferencesPage(preferences);
    m_animation = new CAnimationPreferencesPage(preferences);
    m_alignment = new CAlignmentPreferencesPage(preferences);
    m_pages->addTab(m_cg, QStringLiteral("CG Preferences"));
    m_pages->addTab(m_paths, QStringLiteral("Default Paths"));
    m_pages->addTab(m_animation, QStringLiteral("Animation Settings"));
    m_pages->addTab(m_alignment, QStringLiteral("Alignment"));
    m_pages->setCurrentIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        SaveAll();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

void CPreferencesDlg::SaveAll()
{
    m_cg->Save(m_preferences);
    m_paths->Save(m_preferences);
    m_animation->Save(m_preferences);
    m_alignment->Save(m_preferences);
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
}

void CPreferencesDlg::closeEvent(QCloseEvent* event)
{
    SaveShownPage();
    event->accept();
    reject();
}

} // namespace orvia
