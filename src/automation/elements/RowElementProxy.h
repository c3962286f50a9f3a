#pragma once

// CRowElementProxy: the automation object of one free-text row of a 2D text
// window (a line of a crawl or a bulletin): the row made the window's
// active row, its caret set and read, its colours and justification, its
// elements counted and reached, the active row's contents deleted, and the
// row moved (relative: along the window's row order and its start indent;
// absolute: its top).
//
// The proxy keeps the row's key and its number (its place in the window's
// row order when it was made); it reaches the window through the node's
// liveness token and the row by its key at each call, so a row the window
// no longer holds, or a window that is gone, is an invalid item.
//
// Members after the element's, in map order: Justify, RowNumber,
// WriteCompositeGlyph, DeleteAll, GetCaretPos, HandleChar,
// SelectedRowColor, RowColor, SetCaretPos, SetActive, Element,
// ElementCount, TextWindow.

#include "automation/elements/ElementProxy.h"

#include <cstdint>
#include <functional>

class CMyElementRow;
class CWindow2D;

namespace orvia::automation {

class CRowElementProxy : public CElementProxy
{
public:
    // `rowNumber` is the row's place in the window's row order (0 the top).
    CRowElementProxy(CWindow2D* window, uint16_t rowKey, int32_t rowNumber, CNode* node = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CRowElementProxy"; }

    // ---- members of its own ----
    int32_t GetJustify();
    void SetJustify(int32_t justify);
    int32_t RowNumber() const { return m_rowNumber; }
    bool WriteCompositeGlyph(const Variant& data);
    void DeleteAll();
    // The caret's position in client pixels and the character nearest to it
    // on this row (counting characters only; -1 when there is none).
    bool GetCaretPos(Variant* x, Variant* y, Variant* cursorIndex);
    void HandleChar(int32_t charId, const Variant& unicodes);
    int32_t GetSelectedRowColor();
    void SetSelectedRowColor(int32_t colour);
    int32_t GetRowColor();
    void SetRowColor(int32_t colour);
    // -1 moves the caret one place right; any other value makes the row
    // active with the caret before that element of the row.
    void SetCaretPos(int32_t position);
    void SetActive();
    CDispatchObject* Element(int32_t index);
    int32_t ElementCount();
    CDispatchObject* TextWindow();

    // ---- the element's operations ----
    CDispatchObject* Rect() override;
    CDispatchObject* Text() override;
    CDispatchObject* GetNode() override;
    bool Move(int32_t x, int32_t y, int32_t frame, bool relative) override;
    // A free row keeps no container of its own: its sets are its window's,
    // looked up for the rows' and fields' registrations (kind 30).
    CDispatchObject* Properties(const QString& name) override;

protected:
    ~CRowElementProxy() override = default;

private:
    // A new text-window node object of the row's window; null without one.
    CDispatchObject* WindowNodeProxy() const;
    // Runs body(window, row) while both live; false without a window. A gone
    // window or row raises "invalid item".
    bool ReachRow(const std::function<void(CWindow2D&, CMyElementRow&)>& body) const;
    // Makes the row the window's active row; the caret goes home when it was not.
    static void Activate(CWindow2D& window, CMyElementRow& row, bool home);

    uint16_t m_rowKey;
    int32_t m_rowNumber;
};

} // namespace orvia::automation
