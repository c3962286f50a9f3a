// Word steps of the 2D text engine's caret: the next word's start, or the
// start of the word before the caret, over the rows in their order. A word
// is a run of letters, digits, apostrophes and underscores; pictures,
// templates and a row's end separate words.

#include "text/engine2d/editing/Pelmar2dCGDLObject.h"

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <QChar>

#include <vector>

namespace {

struct CaretWordStop
{
    uint16_t row;
    int32_t column;
    bool inWord;
};

bool IsCaretWordCode(char32_t code)
{
    return QChar::isLetterOrNumber(code) || code == U'\'' || code == U'_';
}

} // namespace

bool CPelmar2dCGDLObject::MoveCaretByWord(bool forward)
{
    ClampCaret();
    // Every caret place of the text in row order; the end of each row but
    // the last stands for the row break between words.
    std::vector<CaretWordStop> stops;
    size_t current = 0;
    const std::vector<uint16_t>& rows = m_data.RowOrder();
    for (size_t rank = 0; rank < rows.size(); ++rank) {
        const std::vector<CMyElementObj*> flow = RowFlow(rows[rank]);
        for (size_t column = 0; column < flow.size(); ++column) {
            if (rows[rank] == m_caret.row && static_cast<int32_t>(column) == m_caret.column)
                current = stops.size();
            const CMyElementObj* element = flow[column];
            const bool word = element->Kind() == orvia::engine2d::kElementCharacter &&
                              IsCaretWordCode(static_cast<const CMyCharObj*>(element)->Code());
            stops.push_back({rows[rank], static_cast<int32_t>(column), word});
        }
        if (rows[rank] == m_caret.row && m_caret.column >= static_cast<int32_t>(flow.size()))
            current = stops.size();
        stops.push_back({rows[rank], static_cast<int32_t>(flow.size()), false});
    }
    if (stops.empty())
        return false;
    // The text's very end is the last row's end.
    const size_t end = stops.size() - 1;
    size_t at = current;
    if (forward) {
        while (at < end && stops[at].inWord)
            ++at;
        while (at < end && !stops[at].inWord)
            ++at;
    } else {
        while (at > 0 && !stops[at - 1].inWord)
            --at;
        while (at > 0 && stops[at - 1].inWord)
            --at;
    }
    m_caret.hasAnchor = false;
    if (at == current)
        return false;
    m_caret.row = stops[at].row;
    m_caret.column = stops[at].column;
    return true;
}
