#pragma once

// CFreeformTextProxy: the text of one row of free text of a 2D text window
// (also the current row of a clock or timer, whose text is the clock's
// shown text while it runs). Setting the text replaces the row's text
// through the window's editing object; a clock or timer row, or a window
// with a template field being edited, keeps its text, and no error is
// raised. UnicodeText replaces the row's text the same way with wide
// characters, and tells the document's views nothing. IsUnicode is always
// FALSE.
//
// It reaches the window through the window's node liveness token and finds
// the row again by its key at each call: a row that is gone is an invalid item.

#include "automation/elements/ElementTarget.h"
#include "automation/textproxies/TextProxy.h"

#include <cstdint>

class CMyElementObj;
class CMyElementRow;
class CWindow2D;

namespace orvia::automation {

class CFreeformTextProxy : public CTextProxy
{
public:
    // Row `rowNumber` of `window`, the row with key `rowKey`.
    CFreeformTextProxy(CWindow2D* window, uint16_t rowKey, int32_t rowNumber);

    // Its own table, empty, over the text members.
    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFreeformTextProxy"; }

    QString FetchText(bool trim) override;
    void StoreText(const QString& text, bool update) override;
    Variant GetUnicodeText() override;
    void SetUnicodeTextWithUpdate(const Variant& text) override;
    // The editing object's current font after it took up the font at the
    // caret, borrowed (changes write through) while the window lives.
    CDispatchObject* GetFont() override;
    // Applies a font object's font and effects to every character of the
    // row; another object changes nothing. The row is not redrawn.
    void SetFont(CDispatchObject* font) override;
    // A copy of the font of the character at `index` among the elements on
    // the row; null for an element of another kind or past the row's end.
    CDispatchObject* GetCharsFont(int32_t index) override;
    // The rectangle of the element at `index` among the elements on the
    // row, in canvas pixels as the window was last drawn; null past the
    // row's end.
    CDispatchObject* GetCharsRect(int32_t index) override;
    // The character at `index` among the elements on the row, its glyph
    // drawn: null for an element of another kind or without a glyph.
    CDispatchObject* CharacterData(int32_t index) override;

protected:
    ~CFreeformTextProxy() override = default;

private:
    CWindow2D* Window() const;
    // The row, raising "invalid item" when the window no longer has it.
    CMyElementRow* Row() const;
    // The clock's shown text while it runs; false for other windows.
    bool GetClockText(QString* text) const;
    QString RowText() const;
    // The element at `index` among the elements on the row; null past its
    // end. Raises "invalid item" when the row is gone.
    CMyElementObj* RowElement(int32_t index) const;
    // Replaces the row's text (wide) through the window's editing object
    // with the canvas view's context current; `update` tells the views.
    void ReplaceRowText(const QString& text, bool update);

    CElementTarget m_target;
    uint16_t m_rowKey;
    // The row number the proxy was made for (kept for its log lines).
    [[maybe_unused]] int32_t m_rowNumber;
};

} // namespace orvia::automation
