// Fuzz target: the playlist grid's paste, as Ctrl+V reaches it: the
// "CPlayListFormat" records and the plain-text form from the clipboard.
//
// Input: the clipboard's bytes (read both as records and as plain text).
//
// 1. Every record taken has a row of 0 or more and a field index of the
//    playlist's (1 to 9); parsing never throws.
// 2. Records pasted into a playlist and copied again parse back to the same
//    cells with the same texts (a cell loses its line breaks when set).

#include "FuzzSupport.h"

#include "playlist/lines/PlayListClipboard.h"

#include <QByteArray>

using orvia::fuzz::Fail;
namespace playlist = orvia::playlist;

namespace {

constexpr int32_t kFuzzLines = 16;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    playlist::CPlayListBody body(playlist::StandardColumns(4));
    body.InsertDefaultLines(kFuzzLines);
    const std::vector<playlist::PastedCell> cells = playlist::ParseClipboardRecords(bytes, body.ColumnCount());
    for (const playlist::PastedCell& cell : cells) {
        if (cell.row < 0 || cell.field <= playlist::field::kLine || cell.field >= body.ColumnCount())
            Fail("a record of row %d and field %d was taken", cell.row, cell.field);
        playlist::CPlayListLine* line = body.Line(cell.row);
        if (!line)
            continue;
        line->SetFieldText(cell.field, cell.text);
        line->Field(cell.field)->selected = true;
    }
    (void)playlist::SplitClipboardText(bytes);
    const std::vector<playlist::PastedCell> copied =
        playlist::ParseClipboardRecords(playlist::FormatClipboardRecords(body), body.ColumnCount());
    std::size_t index = 0;
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        const playlist::CPlayListLine* line = body.Line(row);
        for (int32_t field = 1; field < line->FieldCount(); ++field) {
            if (!line->Field(field)->selected)
                continue;
            if (index >= copied.size() || copied[index].field != field || copied[index].text != line->Text(field))
                Fail("the copy of row %d field %d does not parse back", row, field);
            ++index;
        }
    }
    if (index != copied.size())
        Fail("the copy parses to %zu cells, %zu were selected", copied.size(), index);
    return 0;
}
