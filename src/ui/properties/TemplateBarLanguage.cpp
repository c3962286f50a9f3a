// CTemplateBarDialog's language button: the input language stored with the
// edited field.

#include "ui/properties/TemplateBarDialog.h"

#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/window/Window2D.h"
#include "ui/ports/KeyboardLayoutList.h"
#include "views/MfcglView.h"

#include <QLocale>
#include <QToolButton>

namespace orvia::ui {
namespace {

constexpr const char* kTemplateBarNoLanguage = "...";
constexpr uint32_t kTemplateBarLanguageMask = 0xFFFFu;

// The ISO 639 name ("de") of the layout's language, from the English name
// the installed layouts give it; empty when none of them names it.
QString TemplateBarIsoLanguage(uint32_t layout)
{
    const IKeyboardLayoutList* list = Service<IKeyboardLayoutList>();
    if (!list || layout == 0)
        return QString();
    QString english;
    for (const KeyboardLayoutEntry& entry : list->KeyboardLayouts()) {
        if ((entry.handle & kTemplateBarLanguageMask) == (layout & kTemplateBarLanguageMask)) {
            english = entry.language;
            break;
        }
    }
    if (english.isEmpty())
        return QString();
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(english, Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(language, QLocale::ISO639Part1);
    }
    return QString();
}

} // namespace

QToolButton* CTemplateBarDialog::BuildLanguageButton()
{
    m_language = new QToolButton(this);
    m_language->setObjectName(QStringLiteral("Language"));
    m_language->setText(QString::fromLatin1(kTemplateBarNoLanguage));
    m_language->setToolTip(QStringLiteral("Input language of the field: the keyboard's current language"));
    connect(m_language, &QToolButton::clicked, this, [this] { SetFieldLanguage(); });
    return m_language;
}

CLegacyRowBased* CTemplateBarDialog::EditedField() const
{
    auto* window = m_view ? dynamic_cast<CWindow2D*>(m_view->GetActiveTextWindow(false)) : nullptr;
    return window ? window->LegacyWindow().GetLegacyPtr() : nullptr;
}

void CTemplateBarDialog::SetFieldLanguage()
{
    CLegacyRowBased* field = EditedField();
    if (!field)
        return;
    // The field takes the keyboard's layout; the keyboard keeps it.
    field->SetInputLanguage(CurrentKeyboardLayout());
    RefreshLanguageLabel();
}

void CTemplateBarDialog::RefreshLanguageLabel()
{
    if (!m_language)
        return;
    const CLegacyRowBased* field = EditedField();
    const QString iso = field ? TemplateBarIsoLanguage(field->InputLanguage()) : QString();
    m_language->setText(iso.isEmpty() ? QString::fromLatin1(kTemplateBarNoLanguage) : iso.toUpper());
}

} // namespace orvia::ui
