#pragma once

// CWideRichEdit: the Unicode text field of every operator text field whose
// text goes to air (the text edit page, find and replace, the type-on-curve
// and movie dialogs). Text is UTF-16 throughout; a paragraph mark reads as
// CR (0x000D) and CR or LF written in becomes one.
//
// Paste: Ctrl+V (and every other paste or drop) inserts plain Unicode text;
// Ctrl+Alt+V inserts the clipboard's rich text ("text/rtf", read through the
// RTF reader) when it has some, else its plain text.
//
// Character formats: SetDefaultCharFormat and SetSelectionCharFormat never
// change the text or background colour (the two mask bits are cleared), so a
// template's formats can be applied to the field without its colours;
// SetWordCharFormat keeps the mask as given.
//
// Input filter (the message UWM_RICHEDIT_INPUT_FILTER, wParam the flags):
// with kFilterNumeric typed characters other than digits, space, $ + , - .
// and the C locale's currency sign are refused. The flags are shared by all
// fields of the process (CPelmarInitRichEdit) when the application made it,
// else they are the field's own.
//
// DDE execute: a command the automation service hands the focused field
// goes to the application's document commands when the field is enabled.

#include "text/ports/RichEditControl.h"

#include <QTextEdit>

#include <cstdint>

class QFont;
class QTextCharFormat;

namespace orvia::ui {

class CPelmarInitRichEdit;

class CWideRichEdit : public QTextEdit, public orvia::IRichEditControl
{
public:
    static constexpr uint32_t kFilterNumeric = 0x1;
    // The flags of GetTextLengthEx that count characters, and UTF-16.
    static constexpr uint32_t kLengthPreciseChars = 10;
    static constexpr int32_t kCodePageUtf16 = 1200;
    // SetLanguageOptions operations.
    enum LanguageOperation : int32_t
    {
        kLanguageSet = 1,
        kLanguageOr = 2,
        kLanguageAnd = 3,
        kLanguageXor = 4,
    };
    // Language option bits.
    static constexpr uint32_t kImfAutoKeyboard = 0x01;
    static constexpr uint32_t kImfAutoFont = 0x02;
    static constexpr uint32_t kImfDualFont = 0x80;

    // FitFont's request: the font (null: the parent's), the mode (0 shrink
    // the font to the wanted height, 1 size the field to the text), the
    // starting height (pixels) and the wanted height (in and out).
    struct FitRequest
    {
        QFont* font = nullptr;
        int32_t mode = 0;
        int32_t reserved = 0;
        int32_t startHeight = 0;
        int32_t* wantedHeight = nullptr;
    };
    static constexpr int32_t kFitShrink = 0;
    static constexpr int32_t kFitSizeField = 1;
    // The smallest height FitFont shrinks to, and its step.
    static constexpr int32_t kFitSmallestHeight = 10;
    static constexpr int32_t kFitStep = 2;

    // A multi-line field, or a single-line one (Enter goes to the dialog,
    // no wrapping, one line high).
    explicit CWideRichEdit(QWidget* parent = nullptr, bool multiLine = true);
    ~CWideRichEdit() override;

    // ---- the field's messages ----
    // Serves the messages the field answers (UWM_RICHEDIT_INPUT_FILTER);
    // 0 for any other.
    intptr_t SendFieldMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    uint32_t InputFilterFlags() const;

    // ---- text ----
    // The whole text, paragraph marks as CR (no length limit).
    QString GetWindowTextW() const;
    void SetWindowTextW(const QString& text);
    QString GetSelTextW() const;
    int32_t GetTextLengthEx(uint32_t flags = kLengthPreciseChars, int32_t codePage = -1) const;

    // ---- formats ----
    void SetDefaultCharFormat(const orvia::CharFormat2A& format);
    orvia::CharFormat2A GetDefaultCharFormat() const;
    orvia::CharFormat2A GetSelectionCharFormat() const;
    // The selected words (the selection, widened to whole words), mask as given.
    void SetWordCharFormat(const orvia::CharFormat2A& format);
    // The selection, colours included (the list's highlight uses it).
    void ApplySelectionFormat(const orvia::CharFormat2A& format);

    void SetLanguageOptions(int32_t operation, uint32_t value);
    uint32_t GetLanguageOptions() const { return m_languageOptions; }
    // The options for the keyboard layout in use (automatic fonts unless an
    // external input method types a language that must keep its own);
    // made fields start with them.
    void UpdateLanguageOptions();

    // Pastes rich text when it is wanted and on the clipboard, else plain text.
    void PasteSpecial(bool wantRtf);
    bool LastPasteWasRtf() const;

    // Shrinks the font to the wanted height or sizes the field to its text.
    void FitFont(const FitRequest& request);

    // A DDE command handed to the field; false when the field is disabled
    // or nothing took the command.
    bool ExecuteDde(const QString& command);

    // ---- IRichEditControl ----
    int32_t GetTextLength() const override;
    QString GetText(int32_t start, int32_t end) const override;
    void GetSelection(int32_t* start, int32_t* end) const override;
    void SetSelection(int32_t start, int32_t end) override;
    void ReplaceSelection(const QString& text) override;
    orvia::CharFormat2A GetCharFormat(int32_t index) const override;
    void SetSelectionCharFormat(const orvia::CharFormat2A& format) override;
    void GetParagraphFormat(uint16_t* alignment, bool* rightToLeft) const override;
    void SetParagraphFormat(uint16_t alignment, bool rightToLeft) override;

    // Format conversions between the field and the rich text model.
    static void ToTextFormat(const orvia::CharFormat2A& format, QTextCharFormat* out);
    static orvia::CharFormat2A FromTextFormat(const QTextCharFormat& format);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QSize sizeHint() const override;

private:
    bool FilterRefuses(const QString& text) const;
    bool InsertRtf(const QByteArray& rtf);
    void SetPasteWasRtf(bool rtf);

    bool m_multiLine = true;
    bool m_pasteRtf = false;        // the paste under way may take rich text
    bool m_lastPasteWasRtf = false; // without the process-wide state
    uint32_t m_filterFlags = 0;     // without the process-wide state
    uint32_t m_languageOptions = kImfAutoFont;
};

} // namespace orvia::ui
