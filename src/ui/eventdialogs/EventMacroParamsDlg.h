#pragma once

// CEventMacroParamsDlg: the parameter panel of a Macro event (10054): one
// text field holding the event's macro text. Every change of the text is
// stored, whole, into the event at once; an event without a text shows two
// comment lines that say what to enter. The field takes texts of any
// length, so that a long macro pastes whole. User-interface thread only.

#include <QWidget>

class CPBEMacro;
class QPlainTextEdit;

class CEventMacroParamsDlg : public QWidget
{
public:
    static constexpr const char* kPlaceholder =
        "'*** Enter your Macro Code here. \n'*** Use Ctrl-Enter for linefeeds.";

    explicit CEventMacroParamsDlg(QWidget* parent = nullptr);

    // Shows `event`'s text; false, and nothing edited, without an event.
    bool SetEvent(CPBEMacro* event);

    QPlainTextEdit* TextField() const { return m_text; }

private:
    void OnTextChanged();

    CPBEMacro* m_event = nullptr; // not owned
    QPlainTextEdit* m_text = nullptr;
};
