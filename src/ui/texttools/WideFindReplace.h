#pragma once

// CWideFindReplace: the modeless "Find / Replace" dialog of the canvas
// (the main frame's Find command, Ctrl+H). It searches the current scene's
// text objects node by node in node order: 3D templates through the text
// edit page's field, text windows through their 2D engine (clocks, timers
// and splines are left out). Each node the search reaches is selected in the
// canvas document. The search starts at the object under edit and wraps once
// to the scene's first text object; it ends when it comes back to where it
// began. The texts are taken literally (a percent sign is a character).
// Replacements in text windows go into the document's undo history.
//
// While it exists it is the process's find-and-replace object (IFindReplace):
// a message opened meanwhile restarts its search.

#include "document/ports/FindReplace.h"

#include <QDialog>

#include <cstdint>

class CMfcglView;
class CNode;
class QCheckBox;
class QPushButton;

namespace orvia::ui {

class CTextEditPropPage;
class CWideRichEdit;

class CWideFindReplace : public QDialog, public orvia::IFindReplace
{
public:
    static constexpr int32_t kTemplateId = 10097;
    static constexpr int32_t kFindFieldId = 5352;
    static constexpr int32_t kReplaceFieldId = 5353;

    static constexpr const char* kNoTextNodes =
        "Orvia has finished searching the text. No text nodes have been found.";
    static constexpr const char* kNoTextNodesAll =
        "Orvia has finished searching all text. No text nodes have been found.";
    static constexpr const char* kFinished = "Orvia has finished searching the text.";
    static constexpr const char* kFindEmpty = "Find and Replace Failed. Text to find is empty.";
    static constexpr const char* kTextsMatch = "Find and Replace Failed. Text to find matches text to replace.";

    explicit CWideFindReplace(QWidget* parent = nullptr);
    ~CWideFindReplace() override;

    // ---- IFindReplace ----
    void ResetSearch() override;
    QString GetFindText() const override;
    QString GetReplaceText() const override;

    // The three commands ("&Find Next", "&Replace", "Replace &All").
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

    CWideRichEdit& FindField() const { return *m_findField; }
    CWideRichEdit& ReplaceField() const { return *m_replaceField; }
    QCheckBox& MatchCaseBox() const { return *m_matchCaseBox; }
    QCheckBox& WholeWordBox() const { return *m_wholeWordBox; }
    QPushButton& ReplaceAllButton() const { return *m_replaceAllButton; }
    CNode* CurrentNode() const { return m_current; }

protected:
    void accept() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Validate(bool checkFind, bool checkReplace) const;
    bool ViewAndScene(CTextEditPropPage** page, CMfcglView** view) const;
    CNode* StartWalk(bool fromScratch);
    CNode* NextNode();
    void PrepareNode(CNode* node);
    // 0 when an occurrence was found and selected, 1 otherwise.
    int32_t FindInNode(bool offerWrap);
    // -1 without a view, 0 when the next occurrence of this node is
    // selected, 1 when the search goes on to the next nodes.
    int32_t ReplaceInNode();
    int32_t ReplaceAllInNode();
    // Find Next from the current node on (after a miss in it).
    void ContinueFind();
    uint32_t SearchFlags() const;
    static void Tell(const QString& text);
    // A field takes the focus: with an English keyboard and the external
    // input method, it takes the text page's typeface.
    void OnFindSetFocus(CWideRichEdit& field);

    bool m_matchCase = false;
    bool m_wholeWord = false;
    CNode* m_current = nullptr; // checked against the scene before each use
    CNode* m_start = nullptr;
    int32_t m_position = 0;     // in the current text window
    CWideRichEdit* m_findField = nullptr;
    CWideRichEdit* m_replaceField = nullptr;
    QCheckBox* m_wholeWordBox = nullptr;
    QCheckBox* m_matchCaseBox = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
};

} // namespace orvia::ui
