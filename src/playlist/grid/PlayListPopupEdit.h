#pragma once

// CPlayListPopupEdit: the in-place editor of a text cell: white on black
// over the cell. Enter puts the text into the cell and goes to the cell
// below, Tab and Shift+Tab to the next and previous column, Up and Down move
// the cursor row; Escape leaves the cell as it was; losing the focus keeps
// the text.

#include <QLineEdit>

#include <cstdint>
#include <vector>

namespace orvia::playlist {

class CPlayListCtrl;

class CPlayListPopupEdit : public QLineEdit
{
public:
    static constexpr int kStay = 0;
    static constexpr int kNextRow = 1;
    static constexpr int kPreviousColumn = 2;
    static constexpr int kNextColumn = 3;

    // `grid` may be null (a dialog's field): nothing is handed on then.
    CPlayListPopupEdit(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent);

    int32_t Row() const { return m_row; }
    int32_t Field() const { return m_field; }
    CPlayListCtrl* Grid() const { return m_grid; }
    // Hands the text to the grid once; `next` as the grid's EditorDone takes it.
    void Commit(int next);
    // The cell's text; an empty text of a separated form becomes its empty form.
    void SetCellText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // A form with separators the caret passes over (a click on one lands
    // after it) and its empty text.
    void SetSeparators(std::vector<int> positions, const QString& emptyText);
    // Enter, Tab, Escape, Up and Down: the keys every editor leaves by.
    static bool IsLeavingKey(const QKeyEvent* event);
    // The caret keys of a form of `length` places: End, Home, Left and
    // Right over the separators (to the neighbouring cell from either
    // end), Backspace and Delete writing "0"; true when the key was one.
    bool FormKey(const QKeyEvent* event, int length);
    int StepOverSeparator(int position, int step) const;
    // Overwrites one place of the form.
    void WriteFormAt(int position, QChar character);
    // A place of the form was written.
    virtual void FormChanged() {}

private:
    CPlayListCtrl* m_grid;
    int32_t m_row;
    int32_t m_field;
    bool m_done = false;
    std::vector<int> m_separators;
    QString m_emptyText;
};

} // namespace orvia::playlist
