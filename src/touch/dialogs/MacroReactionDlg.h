#pragma once

// CMacroReactionDlg: "Macro Dialog", the modal editor of a macro reaction's
// script text. An empty macro shows the hint (two script comments); every
// change of the text is stored into the reaction at once. Closing records
// the text ("     .Macro = …" as a script string literal) inside the
// reactions dialog's With block while a macro records.
//
// User-interface thread only.

#include <QDialog>

class QPlainTextEdit;

namespace orvia::automation {
class IMacroReaction;
}

namespace orvia::touch {

class CMacroReactionDlg final : public QDialog
{
public:
    static constexpr const char* kHint = "'*** Enter your Macro Code here. \n'*** Use Ctrl-Enter for linefeeds.";

    CMacroReactionDlg(automation::IMacroReaction& reaction, bool record, QWidget* parent);

    void done(int result) override;

private:
    automation::IMacroReaction& m_reaction;
    const bool m_record;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace orvia::touch
