#include "touch/dialogs/MacroReactionDlg.h"

#include "automation/ports/HotSpots.h"
#include "scene/ports/MacroRecording.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::touch {

CMacroReactionDlg::CMacroReactionDlg(automation::IMacroReaction& reaction, bool record, QWidget* parent)
    : QDialog(parent), m_reaction(reaction), m_record(record)
{
    setObjectName(QStringLiteral("MacroDialog"));
    setWindowTitle(QStringLiteral("Macro Dialog"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MacroText"));
    layout->addWidget(m_text);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(false);
    close->setAutoDefault(false);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const QString macro = m_reaction.GetMacro();
    {
        // Showing the text changes nothing of the reaction.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(macro.isEmpty() ? QString::fromLatin1(kHint) : macro);
    }
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_reaction.SetMacro(m_text->toPlainText()); });
}

void CMacroReactionDlg::done(int result)
{
    if (m_record)
        RecordMacroLine(QStringLiteral("     .Macro = %1").arg(VBScriptString(m_reaction.GetMacro())));
    QDialog::done(result);
}

} // namespace orvia::touch
