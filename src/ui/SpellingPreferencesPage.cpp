#include "ui/SpellingPreferencesPage.h"

#include "ui/controls/WideDialogText.h"

#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/SpellingDictionary.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia {

namespace {

constexpr int kLongestSpellPath = 255;

void UseDictionary(const QString& path)
{
    if (ui::ISpellingDictionary* spelling = Service<ui::ISpellingDictionary>())
        spelling->SetUserDictionary(path);
}

} // namespace

CSpellingPreferencesPage::CSpellingPreferencesPage(const CPreferences& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Spelling"));
    m_dictionary = new QLineEdit;
    ui::DDV_MaxCharsWide(false, QString(), kLongestSpellPath, m_dictionary);
    // The stored dictionary is put in use at once; without one the page
    // shows the dictionary in use.
    if (!preferences.SpellPath().isEmpty()) {
        m_dictionary->setText(preferences.SpellPath());
        UseDictionary(m_dictionary->text());
    } else if (const ui::ISpellingDictionary* spelling = Service<ui::ISpellingDictionary>()) {
        m_dictionary->setText(spelling->UserDictionary());
    }
    m_change = new QPushButton(QStringLiteral("Change Dictionary"));
    connect(m_change, &QPushButton::clicked, this, [this] { ChangeDictionary(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current User Dictionary:")));
    layout->addWidget(m_dictionary);
    layout->addWidget(m_change, 0, Qt::AlignLeft);
    layout->addStretch();
}

void CSpellingPreferencesPage::ChangeDictionary()
{
    const QString current = m_dictionary->text();
    const QString chosen = m_chooser ? m_chooser(current) : ChooseWithDialog(current);
    // A longer path would be cut by the field: it is refused whole.
    if (chosen.isEmpty() || !ui::DDV_MaxCharsWide(true, chosen, kLongestSpellPath, nullptr))
        return;
    m_dictionary->setText(chosen);
    UseDictionary(m_dictionary->text());
}

// A missing file may be named: the spell check creates the dictionary.
QString CSpellingPreferencesPage::ChooseWithDialog(const QString& current)
{
    QFileDialog dialog(this, QString(), current, QStringLiteral("User Dictionaries (*.u)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("u"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void CSpellingPreferencesPage::Save(CPreferences& preferences) const
{
    preferences.SetSpellPath(m_dictionary->text());
    UseDictionary(m_dictionary->text());
}

} // namespace orvia
