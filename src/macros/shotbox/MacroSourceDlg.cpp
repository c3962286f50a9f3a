#include "macros/shotbox/MacroSourceDlg.h"

#include "macros/editor/MacroEditText.h"
#include "platform/prompt/PromptService.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

namespace orvia::macros {

namespace {

// The template's size in pixels at the usual dialog font.
constexpr int kSourceDlgWidth = 378;
constexpr int kSourceDlgHeight = 153;

} // namespace

CMacroSourceDlg::CMacroSourceDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Macros"));
    setObjectName(QStringLiteral("CMacroSourceDlg"));
    resize(kSourceDlgWidth, kSourceDlgHeight);
    m_edit = new QPlainTextEdit(this);
    m_edit->setReadOnly(true);
    m_edit->setObjectName(QStringLiteral("ErrorText"));
    m_shotBox = new QPushButton(QStringLiteral("Shot &Box"), this);
    m_shotBox->setObjectName(QStringLiteral("ShotBox"));
    auto* source = new QPushButton(QStringLiteral("&Source Code"), this);
    source->setObjectName(QStringLiteral("SourceCode"));
    connect(m_shotBox, &QPushButton::clicked, this, [this] { done(kShotBoxAnswer); });
    connect(source, &QPushButton::clicked, this, [this] { done(kSourceAnswer); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_shotBox);
    buttons->addWidget(source);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);
}

int CMacroSourceDlg::DoModal(const QString& text)
{
    m_text = WithCrLfBreaks(text);
    // Nobody to see the dialog: the prompt service tells the error.
    PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    if (prompts.IsHeadless() || prompts.IsSuppressed()) {
        PromptRequest request;
        request.text = text;
        request.caption = windowTitle();
        prompts.Prompt(request);
        return QDialog::Rejected;
    }
    // The edit shows lines; the stored text keeps its CR LF breaks.
    QString shown = m_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
    m_shotBox->setFocus();
    m_shotBox->setDefault(true);
    QTimer::singleShot(0, m_edit, [edit = m_edit] {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::Start);
        edit->setTextCursor(cursor);
    });
    return exec();
}

} // namespace orvia::macros
