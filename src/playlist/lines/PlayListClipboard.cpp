#include "playlist/lines/PlayListClipboard.h"

#include <QList>

#include <charconv>

namespace orvia::playlist {

namespace {

struct CopiedLine
{
    const CPlayListLine* line;
    std::vector<int32_t> fields;
};

std::vector<CopiedLine> SelectedCells(const CPlayListBody& body)
{
    std::vector<CopiedLine> copied;
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        const CPlayListLine* line = body.Line(row);
        CopiedLine entry{line, {}};
        for (int32_t index = field::kLine + 1; index < line->FieldCount(); ++index) {
            if (line->Field(index)->selected)
                entry.fields.push_back(index);
        }
        if (!entry.fields.empty())
            copied.push_back(std::move(entry));
    }
    return copied;
}

bool LastCellFilled(const CopiedLine& entry)
{
    return !entry.line->Text(entry.fields.back()).empty();
}

bool ParseClipboardNumber(const QByteArray& text, int32_t* value)
{
    const char* end = text.constData() + text.size();
    const auto result = std::from_chars(text.constData(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

QByteArray FormatClipboardRecords(const CPlayListBody& body)
{
    QByteArray data;
    int32_t relativeRow = 0;
    bool previousFilled = false;
    bool first = true;
    for (const CopiedLine& entry : SelectedCells(body)) {
        if (!first && previousFilled)
            ++relativeRow;
        first = false;
        for (int32_t index : entry.fields) {
            data += QByteArray::number(relativeRow) + "\r\n" + QByteArray::number(index) + "\r\n"
                + QByteArray::fromStdString(entry.line->Text(index)) + "\r\n";
        }
        previousFilled = LastCellFilled(entry);
    }
    return data;
}

QByteArray FormatClipboardText(const CPlayListBody& body)
{
    QByteArray data;
    for (const CopiedLine& entry : SelectedCells(body)) {
        for (int32_t index : entry.fields) {
            const std::string text = entry.line->Text(index);
            if (!text.empty())
                data += QByteArray::fromStdString(text) + "\t";
        }
        if (LastCellFilled(entry))
            data += "\r\n";
    }
    return data;
}

std::vector<PastedCell> ParseClipboardRecords(const QByteArray& data, int32_t fieldCount)
{
    const QList<QByteArray> parts = data.split('\n');
    std::vector<PastedCell> cells;
    // A record is three lines, each ended by its line feed.
    const qsizetype complete = parts.size() - 1;
    for (qsizetype at = 0; at + 3 <= complete; at += 3) {
        QByteArray rowText = parts[at];
        QByteArray fieldText = parts[at + 1];
        QByteArray text = parts[at + 2];
        for (QByteArray* piece : {&rowText, &fieldText, &text}) {
            if (piece->endsWith('\r'))
                piece->chop(1);
        }
        PastedCell cell;
        if (!ParseClipboardNumber(rowText, &cell.row) || !ParseClipboardNumber(fieldText, &cell.field))
            continue;
        if (cell.row < 0 || cell.field <= field::kLine || cell.field >= fieldCount)
            continue;
        cell.text = text.toStdString();
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<std::string> SplitClipboardText(const QByteArray& data)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : data) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0') {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        piece += c;
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

QString PlayListMimeType()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(kPlayListClipboardFormat));
}

} // namespace orvia::playlist
