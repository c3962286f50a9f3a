#include "macros/shotbox/MacroSaveStatusDlg.h"

#include "macros/editor/MacroEditText.h"
#include "platform/prompt/PromptService.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace orvia::macros {

namespace {

constexpr int kSaveStatusColumnWidth = 80;

QPushButton* AddSaveStatusButton(QDialog& dialog, QHBoxLayout& row, const QString& text, int answer)
{
    auto* button = new QPushButton(text, &dialog);
    button->setObjectName(text);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, answer] { dialog.done(answer); });
    row.addWidget(button);
    return button;
}

} // namespace

CMacroSaveStatusDlg::CMacroSaveStatusDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Macro Status"));
    setObjectName(QStringLiteral("CMacroSaveStatusDlg"));
    m_prompt = new QPlainTextEdit(this);
    m_prompt->setReadOnly(true);
    m_prompt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_rows = new QTreeWidget(this);
    m_rows->setRootIsDecorated(false);
    m_rows->setHeaderLabels({QStringLiteral("Macro"), QStringLiteral("Rename"), QStringLiteral("Status")});
    for (int column = 0; column < 3; ++column)
        m_rows->header()->resizeSection(column, kSaveStatusColumnWidth);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    AddSaveStatusButton(*this, *row, QStringLiteral("&Yes"), kYes)->setDefault(true);
    AddSaveStatusButton(*this, *row, QStringLiteral("&No"), kNo);
    AddSaveStatusButton(*this, *row, QStringLiteral("Cancel"), kCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_rows, 1);
    layout->addLayout(row);
}

int CMacroSaveStatusDlg::DoModal(const QString& prompt, const QStringList& macros, const QStringList& renames,
                                 const QStringList& states)
{
    // Nobody to see the dialog: the prompt service answers the question.
    PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsHeadless() || prompts.IsSuppressed()) {
        PromptRequest request;
        request.text = prompt;
        for (qsizetype index = 0; index < macros.size(); ++index)
            request.text += QStringLiteral("\n%1 %2 %3").arg(macros.at(index), renames.value(index), states.value(index));
        request.caption = windowTitle();
        request.buttons = PromptButtons::YesNoCancel;
        const int32_t answer = prompts.Prompt(request);
        return answer == IDYES ? kYes : answer == IDNO ? kNo : kCancel;
    }
    QString shown = WithCrLfBreaks(prompt);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_prompt->setPlainText(shown);
    m_rows->clear();
    for (qsizetype index = 0; index < macros.size(); ++index)
        new QTreeWidgetItem(m_rows, {macros.at(index), renames.value(index), states.value(index)});
    const int answer = exec();
    return answer == kYes || answer == kNo ? answer : kCancel;
}

} // namespace orvia::macros
