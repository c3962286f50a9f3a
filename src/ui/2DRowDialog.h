#pragma once

// C2DRowDialog: "Row Properties", the justification of one free row of a 2D
// text window: none (the window's own), left, centre or right. The caller
// gives it the row and loads it (LoadFromRow); OK writes the choice into the
// row. A row justified in a way the dialog has no button for (full) keeps
// its justification unless the operator picks one. User-interface thread only.

#include <QDialog>

#include <array>
#include <cstdint>

class CMyElementRow;
class QRadioButton;

class C2DRowDialog : public QDialog
{
public:
    // The choices in the order of the dialog (index = the row's value).
    static constexpr int32_t kChoices = 4;

    explicit C2DRowDialog(QWidget* parent = nullptr);

    void SetRow(CMyElementRow* row) { m_pRow = row; }
    // The dialog shows the row's justification.
    void LoadFromRow();
    // The choice shown (-1 for none).
    int32_t GetJustification() const;
    QRadioButton* ChoiceButton(int32_t index) const;

    void accept() override;

private:
    CMyElementRow* m_pRow = nullptr;
    std::array<QRadioButton*, kChoices> m_choices{};
};
