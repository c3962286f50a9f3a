#pragma once

// CPelmarInitRichEdit: made once by the application at start-up (installed
// in its service slot until shutdown): the process-wide state that every
// wide rich-edit field of the program shares, the fields' class name, and
// the maker of the fields that dialogs create. The operator types into one
// field at a time, so the input filter and the last paste's kind are one
// state for all (user-interface thread only).

#include <QString>

#include <cstdint>

class QWidget;

namespace orvia::ui {

class CWideRichEdit;

class CPelmarInitRichEdit
{
public:
    static constexpr const char* kClassName = "PELMAR_RICHEDITW";

    CPelmarInitRichEdit();
    virtual ~CPelmarInitRichEdit();
    CPelmarInitRichEdit(const CPelmarInitRichEdit&) = delete;
    CPelmarInitRichEdit& operator=(const CPelmarInitRichEdit&) = delete;

    bool IsRegistered() const { return m_registered; }

    // A field of the class: multi-line or single-line, with the dialog's
    // control id (the "controlId" property) when it is not 0.
    static CWideRichEdit* MakeField(QWidget* parent, int32_t controlId, bool multiLine);

    uint32_t InputFilterFlags() const { return m_inputFilterFlags; }
    void SetInputFilterFlags(uint32_t flags) { m_inputFilterFlags = flags; }
    bool LastPasteWasRtf() const { return m_lastPasteWasRtf; }
    void SetLastPasteWasRtf(bool rtf) { m_lastPasteWasRtf = rtf; }
    bool AutomaticFont() const { return m_automaticFont; }
    void SetAutomaticFont(bool on) { m_automaticFont = on; }

private:
    bool m_registered = false;
    uint32_t m_inputFilterFlags = 0;
    bool m_lastPasteWasRtf = false;
    bool m_automaticFont = true;
};

} // namespace orvia::ui
