#pragma once

// CListViewHeader: the header of a browser report. Each column carries a
// sort mark (0 none, 1 up arrow, 2 down arrow): after it is made column 0
// shows the down arrow; pressing a heading clears every other mark and
// turns its own from down to up, or from anything else to down.

#include <QHeaderView>

#include <vector>

namespace orvia::assetbrowser {

class CListViewHeader : public QHeaderView
{
public:
    static constexpr int kMarkNone = 0;
    static constexpr int kMarkUp = 1;
    static constexpr int kMarkDown = 2;

    explicit CListViewHeader(QWidget* parent = nullptr);

    // Gives every column its first mark (column 0 down, the others none).
    void InitialiseMarks(int columns);
    int Mark(int column) const;
    // A heading was pressed: the marks change as above.
    void PressColumn(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::vector<int> m_marks;
};

} // namespace orvia::assetbrowser
