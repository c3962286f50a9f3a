#pragma once

// C2DTabDialog: "Row Tabs Properties", one tab stop of a free row of a 2D
// text window: how the text after it is aligned on it (none, centre, left,
// right, numeric, decimal), the data column it stands for, its auto-erase
// switch and its x position. The caller gives it the tab and loads it
// (LoadFromTab); OK writes the choices into the tab. The numbers are read
// as a leading whole number (text after it is ignored); a text without one
// leaves the tab's value, and the x position is taken only when the
// operator edited it. User-interface thread only.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct CRowTab;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class C2DTabDialog : public QDialog
{
public:
    // The choices in the order of the dialog (index = the tab's value).
    static constexpr int32_t kChoices = 6;
    // The x position takes at most this many characters.
    static constexpr int32_t kXPositionLength = 4;

    explicit C2DTabDialog(QWidget* parent = nullptr);

    void SetTab(CRowTab* tab) { m_pTab = tab; }
    // The dialog shows the tab's values; the x position counts as untouched.
    void LoadFromTab();
    bool IsXPositionEdited() const { return m_bXPositionEdited; }
    // The whole number a text starts with (after blanks, with its sign),
    // or none.
    static std::optional<int32_t> LeadingNumber(const QString& text);

    QRadioButton* ChoiceButton(int32_t index) const;
    QLineEdit* ColumnEdit() const { return m_column; }
    QLineEdit* XPositionEdit() const { return m_xPosition; }
    QCheckBox* AutoEraseBox() const { return m_autoErase; }

    void accept() override;

private:
    int32_t GetJustification() const;

    CRowTab* m_pTab = nullptr;
    std::array<QRadioButton*, kChoices> m_choices{};
    QLineEdit* m_column = nullptr;
    QCheckBox* m_autoErase = nullptr;
    QLineEdit* m_xPosition = nullptr;
    bool m_bXPositionEdited = false;
};
