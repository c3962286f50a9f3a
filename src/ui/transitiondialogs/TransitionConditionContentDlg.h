#pragma once

// CTransitionConditionContentDlg: the panel of a content condition: what
// it checks (Content, Filepath, Changed, Not Changed), the names of the
// candidates, the candidates of the canvas scene (double-clicked, one pastes
// its content into the content box), the text to match with and how.
//
// The content box is the wide rich-edit field; its text is stored up to
// 1,023 characters. Enter and Escape do nothing in this panel.

#include "ui/transitiondialogs/TransitionConditionDlg.h"

#include <cstdint>

class CNode;
class CTransitionConditionContent;
class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;

namespace orvia {
struct CharFormat2A;
}

namespace orvia::ui {

class CWideRichEdit;

class CTransitionConditionContentDlg : public CTransitionConditionDlg
{
public:
    static constexpr int32_t kResourceId = 10123;
    static constexpr int32_t kContentLimit = 1023;

    explicit CTransitionConditionContentDlg(QWidget* editor);

    void FillComboBoxes() override;
    void LoadPage() override;
    void StorePage() override;
    // LoadPage with a condition, then the candidate list in every case.
    void Refresh() override;

    // Writes the text into the content box: a 3D template's own rich text,
    // or the text with the format (else the box's) in the language (else
    // the typing language, else the keyboard's), its direction from the
    // language.
    void SetContentBoxText(const QString& text, const orvia::CharFormat2A* format, const uint16_t* language,
                           CNode* templateNode);
    // Pastes the current candidate's content into the content box.
    void PasteCandidate();

    CWideRichEdit* ContentBox() const { return m_contentBox; }
    QListWidget* Candidates() const { return m_candidates; }

protected:
    const ControlTip* Tips(int32_t* count) const override;
    bool SwallowsEnterAndEscape() const override { return true; }
    bool event(QEvent* event) override;

private:
    CTransitionConditionContent* Content() const;
    void FillCandidates();
    void OnContentTypeClicked(int32_t type);
    void OnCandidatesSelected();

    int32_t m_contentType = 0;
    uint16_t m_typingLanguage = 0;
    QButtonGroup* m_types = nullptr;
    QPlainTextEdit* m_names = nullptr;
    QListWidget* m_candidates = nullptr;
    QComboBox* m_compare = nullptr;
    QLabel* m_namesLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    QLabel* m_listLabel = nullptr;
    QCheckBox* m_anything = nullptr;
    QCheckBox* m_nothing = nullptr;
    QCheckBox* m_internal = nullptr;
    QCheckBox* m_external = nullptr;
    CWideRichEdit* m_contentBox = nullptr;
    QLineEdit* m_host = nullptr;
    QLabel* m_hostLabel = nullptr;
    QGroupBox* m_scenesGroup = nullptr;
    QGroupBox* m_compareGroup = nullptr;
};

} // namespace orvia::ui
