#pragma once

// CDlgTransitionList: a small popup beside its owner listing the names of a
// node's transformations ("transitions") in their order; passing the mouse
// over a name previews it on the canvas (CMouseOverListBox), a click chooses
// it and closes the popup. Run answers the chosen name, "Default" when
// none was chosen. The popup is as wide as its widest name (at least 75
// pixels) plus 3 and as high as its items plus 3, with its right edge at
// the owner's left edge and its top at the owner's top. User-interface
// thread only.

#include <QDialog>
#include <QString>

class CNode;

namespace orvia::ui {

class CMouseOverListBox;

class CDlgTransitionList : public QDialog
{
public:
    static constexpr int kLeastWidth = 75;
    static constexpr int kFrame = 3;

    // `node` may be null (an empty list).
    CDlgTransitionList(QWidget* owner, CNode* node);

    // Shows the popup; the chosen transformation's name.
    QString Run();
    const QString& Result() const { return m_result; }

    CMouseOverListBox* List() const { return m_list; }

private:
    void Fit(QWidget* owner);
    void OnSelectionChanged();

    QString m_result;
    CNode* m_node = nullptr; // not owned
    CMouseOverListBox* m_list = nullptr;
};

} // namespace orvia::ui
