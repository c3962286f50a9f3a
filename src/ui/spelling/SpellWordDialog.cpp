#include "ui/spelling/SpellWordDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::ui {

CSpellWordDialog::CSpellWordDialog(const SpellQuestion& question, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spelling"));
    auto* word = new QLineEdit(question.word);
    word->setReadOnly(true);
    word->setObjectName(QStringLiteral("NotInDictionary"));
    m_changeTo = new QLineEdit(question.suggestions.isEmpty() ? QString() : question.suggestions.constFirst());
    m_suggestions = new QListWidget;
    m_suggestions->addItems(question.suggestions);
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Not in Dictionary:")), 0, 0);
    layout->addWidget(word, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Change To:")), 2, 0);
    layout->addWidget(m_changeTo, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Suggestions:")), 4, 0);
    layout->addWidget(m_suggestions, 5, 0);
    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, uint8_t> answers[] = {
        {"Ignore", kSpellAnswerIgnored},          {"Ignore All", kSpellAnswerIgnored | kSpellAnswerIgnoreAll},
        {"Change", kSpellAnswerReplace},          {"Change All", kSpellAnswerReplaceAll},
        {"Add", kSpellAnswerAdded},               {"Cancel", kSpellAnswerCancel}};
    for (const auto& [text, flags] : answers) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setAutoDefault(false);
        const uint8_t answer = flags;
        connect(button, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
        buttons->addWidget(button);
        if (answer == kSpellAnswerReplace)
            m_change = button;
        else if (answer == kSpellAnswerReplaceAll)
            m_changeAll = button;
        else if (answer == kSpellAnswerAdded)
            button->setEnabled(question.canAdd);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 6, 1);

    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_changeTo, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

QPushButton* CSpellWordDialog::Button(const QString& text) const
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void CSpellWordDialog::UpdateButtons()
{
    const bool text = !m_changeTo->text().trimmed().isEmpty();
    m_change->setEnabled(text);
    m_changeAll->setEnabled(text);
}

void CSpellWordDialog::Finish(uint8_t flags)
{
    m_answer.flags = flags;
    m_answer.replacement = m_changeTo->text().trimmed();
    accept();
}

SpellAnswer CSpellWordDialog::Ask(const SpellQuestion& question, QWidget* parent)
{
    CSpellWordDialog dialog(question, parent);
    dialog.exec();
    // Closing the dialog (Escape) leaves the cancelling answer.
    return dialog.Answer();
}

} // namespace orvia::ui
