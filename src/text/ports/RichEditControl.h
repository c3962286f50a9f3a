#pragma once

// IRichEditControl: a formatted text field as the rich text model exchanges
// text and formats with it (CRichTextPara::FillRichEdit, ReadFromRichEdit,
// WriteToRichEdit). The text page's field implements it over its editor;
// tests give their own. Positions count UTF-16 units; an end of -1 means the
// end of the text. An embedded object shows as U+FFFC.
//
// Implemented by: orvia::ui::CWideRichEdit (src/ui/texttools/), the fields of the
// text page, find and replace and the dialogs

#include "text/richtext/CharFormat.h"

#include <QString>

#include <cstdint>

namespace orvia {

class IRichEditControl
{
public:
    virtual ~IRichEditControl() = default;

    virtual int32_t GetTextLength() const = 0;
    // The text of [start, end).
    virtual QString GetText(int32_t start, int32_t end) const = 0;
    virtual void GetSelection(int32_t* start, int32_t* end) const = 0;
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    // Replaces the selection with the text; the caret follows it.
    virtual void ReplaceSelection(const QString& text) = 0;
    // The format of the character at `index`.
    virtual CharFormat2A GetCharFormat(int32_t index) const = 0;
    // Gives the selected characters the format.
    virtual void SetSelectionCharFormat(const CharFormat2A& format) = 0;
    // Paragraph format: alignment (1 left, 2 right, 3 centre) and reading
    // direction.
    virtual void GetParagraphFormat(uint16_t* alignment, bool* rightToLeft) const = 0;
    virtual void SetParagraphFormat(uint16_t alignment, bool rightToLeft) = 0;
};

} // namespace orvia
