#pragma once

// CTTFontPreviewWnd: the character grid of the TrueType preview dialog
// (CTTFontPreviewDlg). It shows the codes from its first to its last code
// of one face in cells of 30 x 30 pixels (the face's height when that is
// taller), row after row, the whole rows that fit its width; the dialog's
// scroll bar moves it by rows. A cell is picked by a click, the arrow keys
// (wrapping at the row ends and scrolling at the edges) or by typing its
// character; a double click types it into the canvas (the dialog's
// InsertChar). The picked cell's code and character show in the dialog's
// "Keyboard Code:" label.
//
// The first paint picks the character the canvas view's text caret is on
// (when there is one).
//
// Codes above 255 are drawn as one UTF-16 unit while the dialog's
// "&Unicode" box is on, otherwise as their low byte.
//
// User-interface thread only.

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace orvia::ui {

class CTTFontPreviewDlg;

class CTTFontPreviewWnd : public QWidget
{
public:
    static constexpr int kCellSize = 30;
    static constexpr int32_t kDefaultFirstCode = 32;
    static constexpr int32_t kDefaultLastCode = 255;
    // The scroll codes of the dialog's scroll bar.
    enum ScrollCode : int { kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

    explicit CTTFontPreviewWnd(QWidget* parent = nullptr, int cellWidth = kCellSize, int cellHeight = kCellSize);

    // Takes the dialog's range, starts at its first code and shows `face`.
    void Attach(CTTFontPreviewDlg* dialog, const QString& face);
    // The grid's font becomes `face` at its standard height.
    void SetFace(const QString& face);
    const QString& Face() const { return m_face; }
    void SetFirstCode(int32_t code) { m_firstCode = code; }
    void SetLastCode(int32_t code) { m_lastCode = code; }
    int32_t FirstCode() const { return m_firstCode; }
    int32_t LastCode() const { return m_lastCode; }
    // Rows and columns from the window's size and the range; the dialog's
    // scroll bar gets the new range.
    void Layout();
    // Picks the code's cell, scrolling it into sight; false when the code
    // lies outside the grid.
    bool SelectChar(int32_t code);
    // Moves the rows shown (`position`: the thumb's pixel position).
    void Scroll(ScrollCode code, int position = 0);

    int32_t CurrentCode() const { return m_currentCode; }
    int TotalRows() const { return m_totalRows; }
    int Columns() const { return m_columns; }
    int ScrollRange() const { return m_scrollRange; }
    int FirstVisibleRow() const { return m_firstVisibleRow; }
    int VisibleRows() const { return m_visibleRows; }
    int SelectedRow() const { return m_selectedRow; }
    int SelectedColumn() const { return m_selectedColumn; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }

    // The text a code's cell shows, and the label's text for it.
    static QString CellText(int32_t code, bool unicode);
    static QString KeyboardCodeText(int32_t code, bool unicode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The code of a visible cell (row and column within the visible part).
    int32_t CodeAt(int row, int column) const;
    // Picks a visible cell; a cell past the last code clears the pick.
    void PickCell(int row, int column);
    void ClearPick();
    void ShowFirstRow(int row);
    void MovePick(int key);
    void UpdateScrollBar();
    bool IsUnicode() const;

    CTTFontPreviewDlg* m_dialog = nullptr;
    QString m_face;
    QFont m_font;
    int m_totalRows = 0;
    int m_columns = 1;
    int m_scrollRange = 0;
    int32_t m_firstCode = kDefaultFirstCode;
    int32_t m_lastCode = kDefaultLastCode;
    int m_cellWidth;
    int m_cellHeight;
    int m_firstVisibleRow = 0;
    int m_lastVisibleRow = 0;
    int m_visibleRows = 0;
    int m_selectedColumn = -1;
    int m_selectedRow = -1;
    int32_t m_currentCode = kDefaultFirstCode;
    bool m_painted = false;
};

} // namespace orvia::ui
