#pragma once

// CTextEditPropPage: the text edit page of the property bar: the 3D template
// under edit shown in its wide rich-edit field (control 5268), which find
// and replace and the spelling checks search and change. Edits made in the
// field while the page's apply flag is set (the operator's typing, and the
// replacements given with the flag) go to the template at once.
//
// The field's notices (kEventChange 0x1, kEventSelChange 0x80000) can be
// held off with ModifyEventMask while a caller changes the template itself.
// Made once at start-up by the application and installed as the process's
// text edit page; the canvas view it types into is attached by the main
// frame and forgotten when that view goes.

#include "platform/dispatch/HResult.h"
#include "text/richtext/CharFormat.h"
#include "views/ports/TextEditPropertyPage.h"

#include <QWidget>

#include <cstdint>

namespace orvia::ui {

class CWideRichEdit;

class CTextEditPropPage : public QWidget, public orvia::views::ITextEditPropertyPage
{
public:
    static constexpr int32_t kFieldId = 5268;
    static constexpr uint32_t kEventChange = 0x1;
    static constexpr uint32_t kEventSelChange = 0x80000;
    // FindText's flags.
    static constexpr uint32_t kFindDown = 1;
    static constexpr uint32_t kFindWholeWord = 2;
    static constexpr uint32_t kFindMatchCase = 4;
    static constexpr const char* kWrapQuestion =
        "Orvia has reached the end of the 3DTemplate. Do you want to continue searching at its beginning?";

    explicit CTextEditPropPage(QWidget* parent = nullptr);
    ~CTextEditPropPage() override;

    // The process's text edit page, null when there is none.
    static CTextEditPropPage* GetActive();

    CWideRichEdit* Field() const { return m_field; }
    CMfcglView* GetView() const { return m_view; }
    void SetView(CMfcglView* view) { m_view = view; }
    C3DTemplate* GetTemplate() const { return m_template; }

    // ---- ITextEditPropertyPage ----
    void ResetPendingInput() override;
    void DetachView(const CMfcglView& view) override;
    uint32_t ModifyEventMask(uint32_t clear) override;
    void SetEventMask(uint32_t mask) override;
    void LoadTemplate(C3DTemplate& active, bool update) override;
    void ReplaceSelection(const QString& text) override;
    void ForwardKey(uint32_t message, uintptr_t key, intptr_t data) override;
    void LoadRichText(C3DTemplate& active, uint32_t flags) override;
    bool IsRightToLeftEntry() const override;

    // ---- the field, for find and replace and the spelling checks ----
    orvia::HRESULT GetSel(int32_t* start, int32_t* end) const;
    orvia::HRESULT SetSel(int32_t start, int32_t end);
    QString GetSelText() const;
    // The selection replaced by the text while the apply flag is `apply`.
    orvia::HRESULT ReplaceSel(const QString& text, bool apply);
    // S_OK for a hit (selected), E_FAIL for none.
    orvia::HRESULT FindText(const QString& text, uint32_t flags, bool offerWrap);
    // The field emptied, its caret at 0 (with `paragraph` its paragraph
    // format reset too); no notice goes out.
    void ResetField(bool paragraph);
    // The field's current character format; with `fullMask` the mask is the
    // font part (bold, italic, underline, strike-out, kerning, weight,
    // character set, face).
    bool GetCharFormat(orvia::CharFormat2A* format, bool fullMask) const;

private:
    void OnFieldChanged();
    bool FindFrom(const QString& text, uint32_t flags, int32_t from, int32_t limit);

    CWideRichEdit* m_field = nullptr;
    CMfcglView* m_view = nullptr;           // not owned
    C3DTemplate* m_template = nullptr;      // not owned: the template under edit
    uint32_t m_eventMask = kEventChange | kEventSelChange;
    bool m_apply = true;                    // field edits go to the template
    bool m_loading = false;
    QString m_shownText;                    // the field's text as last applied
};

} // namespace orvia::ui
