#pragma once

// CUndoEditText: one edit of a 2D text window's text. The window's text
// engine keeps an undo record of its own for the edit; the event only tells
// the engine to step back (Undo) or forward (Redo) one record, and puts the
// window back into the canvas view's editing. Engine record and event are
// one pair: when the event leaves the history by the cap, by clearing or
// with the document, the engine's oldest record goes with it; an event
// dropped from the redo end leaves the record alone (the engine dropped its
// redoable records itself when the new edit came).
//
// The name tells the window and what was done, by edit code (kEdit...).

#include "document/undo/UndoEvent.h"

#include <cstddef>

class CUndoList;
class CWindow2D;

class CUndoEditText : public CUndoEvent
{
public:
    // Edit codes (what the event's name tells).
    static constexpr int32_t kEditMoveCharacter = 1;
    static constexpr int32_t kEditDeleteCharacter = 2;
    static constexpr int32_t kEditPaste = 3;
    static constexpr int32_t kEditChangeFont = 6;
    static constexpr int32_t kEditAddCharacter = 9;
    static constexpr int32_t kEditAddTemplate = 15;
    static constexpr int32_t kEditDeleteObjectInTemplate = 16;
    static constexpr int32_t kEditReplace = 36;
    static constexpr int32_t kEditReplaceAll = 37;
    static constexpr int32_t kEditSpellCheck = 60;
    static constexpr int32_t kEditReplaceNext = 38;
    static constexpr int32_t kEditAddBitmap = 39;
    static constexpr int32_t kEditTemplateBackground = 62;
    static constexpr int32_t kEditModifyText = 0;

    explicit CUndoEditText(CNode* node);
    ~CUndoEditText() override;

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    void OnDiscard(CUndoEvent* dropped) override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    // The characters added, or a bitmap file name.
    virtual void SetText(const QString& text) { m_text = text; }
    // The template window edited (-1: none).
    virtual void SetTemplateIndex(int32_t index) { m_templateIndex = index; }
    virtual int32_t GetEditCode() const { return m_editCode; }
    virtual void SetEditCode(int32_t code) { m_editCode = code; }

    bool OwnsEngineRecord() const { return m_ownsRecord; }
    // The engine's record count and position right after the record the
    // event stands for (one engine record is never recorded twice).
    void SetEngineMark(size_t count, size_t position)
    {
        m_engineCount = count;
        m_enginePosition = position;
    }
    bool HasEngineMark(size_t count, size_t position) const
    {
        return m_engineCount == count && m_enginePosition == position;
    }
    int32_t GetTemplateIndex() const { return m_templateIndex; }

private:
    CWindow2D* Window() const;
    // The engine steps one record; the window is shown edited again.
    bool Step(bool redo);
    QString TemplateName() const;

    QString m_text;
    int32_t m_templateIndex = -1;
    int32_t m_editCode = kEditModifyText;
    bool m_ownsRecord = true;
    size_t m_engineCount = 0;
    size_t m_enginePosition = 0;
};

// When the window's last engine operation added an undo record: a
// CUndoEditText for `node` (the window's node) with the edit code, the
// template being edited (in template mode) and `text`, named and added to
// `history`. The event, or null when the operation recorded nothing.
CUndoEditText* RecordTextEdit(CUndoList& history, CNode* node, CWindow2D& window, int32_t editCode,
                              const QString& text = {});
