// C3DTemplateBarDialog's language button: the template's input language,
// chosen from the keyboard layouts installed for the user's input.

#include "ui/properties/Template3DBarDialog.h"

#include "platform/services/ServiceSlot.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/ports/KeyboardLayoutList.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <vector>

namespace orvia::ui {
namespace {

constexpr const char* kTemplate3DBarNoLanguage = "...";

std::vector<KeyboardLayoutEntry> Template3DBarLayouts()
{
    const IKeyboardLayoutList* list = Service<IKeyboardLayoutList>();
    return list ? list->KeyboardLayouts() : std::vector<KeyboardLayoutEntry>();
}

// "%.2s %s (%s)": the abbreviation's first two letters, the language, the
// country.
QString Template3DBarLayoutText(const KeyboardLayoutEntry& layout)
{
    return QStringLiteral("%1 %2 (%3)").arg(layout.abbreviation.left(2), layout.language, layout.country);
}

} // namespace

QToolButton* C3DTemplateBarDialog::BuildLanguageButton()
{
    m_language = new QToolButton(this);
    m_language->setObjectName(QStringLiteral("Language"));
    m_language->setText(QString::fromLatin1(kTemplate3DBarNoLanguage));
    m_language->setToolTip(QStringLiteral("Input language of the template"));
    connect(m_language, &QToolButton::clicked, this, [this] { ShowLanguageMenu(); });
    return m_language;
}

void C3DTemplateBarDialog::RefreshLanguageLabel()
{
    if (!m_language)
        return;
    const uint32_t layout = m_template ? m_template->GetDefaultKeyboardLayout() : 0;
    QString text = QString::fromLatin1(kTemplate3DBarNoLanguage);
    if (layout != 0) {
        for (const KeyboardLayoutEntry& entry : Template3DBarLayouts()) {
            // A layout the list does not hold is named by its language.
            if (entry.handle == layout || (text == QLatin1String(kTemplate3DBarNoLanguage) &&
                                           (entry.handle & 0xFFFFu) == (layout & 0xFFFFu)))
                text = entry.abbreviation.left(2);
            if (entry.handle == layout)
                break;
        }
    }
    m_language->setText(text);
}

void C3DTemplateBarDialog::ShowLanguageMenu(const std::function<QAction*(QMenu&)>& run)
{
    if (!m_template)
        return;
    const uint32_t stored = m_template->GetDefaultKeyboardLayout();
    const uint32_t checked = stored != 0 ? stored : CurrentKeyboardLayout();
    QMenu menu(this);
    for (const KeyboardLayoutEntry& layout : Template3DBarLayouts()) {
        QAction* item = menu.addAction(Template3DBarLayoutText(layout));
        item->setData(QVariant::fromValue(layout.handle));
        item->setCheckable(true);
        item->setChecked(layout.handle == checked);
    }
    if (menu.isEmpty())
        return;
    QAction* chosen = nullptr;
    if (run)
        chosen = run(menu);
    else
        chosen = menu.exec(m_language ? m_language->mapToGlobal(QPoint(0, m_language->height())) : QCursor::pos());
    if (chosen)
        ChooseLanguage(chosen->data().toUInt());
}

void C3DTemplateBarDialog::ChooseLanguage(uint32_t layout)
{
    if (!m_template || layout == 0)
        return;
    // The keyboard takes the layout; the template keeps the one before.
    const uint32_t previous = SwitchKeyboardLayout(layout, true);
    m_template->SetInputLanguage(layout, previous);
    RefreshLanguageLabel();
}

} // namespace orvia::ui
