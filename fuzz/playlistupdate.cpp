// Fuzz target: what automation writes into a playlist's lines: a table
// update (column names and rows), AddWithParam's name and value pairs and
// AddField's named fields.
//
// Input: up to a NUL, the table: its first text line the tab-separated
// column names, each further line a row of tab-separated texts; after the
// NUL, the AddWithParam text (pairs of name CR value LF), whose pairs are
// also written one per line as AddField writes them.
//
// 1. No cell holds a line break afterwards, whatever the texts (a cell is
//    one text line of the playlist file).
// 2. The table's row count is kept, and two empty values then empty every
//    line the table wrote.

#include "FuzzSupport.h"

#include "platform/dispatch/Variant.h"
#include "playlist/lines/PlayListTableUpdate.h"

#include <QByteArray>
#include <QList>

using orvia::fuzz::Fail;
namespace playlist = orvia::playlist;

namespace {

constexpr int32_t kUpdateFuzzLines = 16;

orvia::Variant UpdateFuzzTexts(const QList<QByteArray>& parts)
{
    std::vector<orvia::Variant> cells;
    for (const QByteArray& part : parts)
        cells.push_back(orvia::Variant::FromString(QString::fromUtf8(part)));
    return orvia::Variant::FromTypedArray(orvia::VT_BSTR, std::move(cells));
}

void CheckNoLineBreaks(const playlist::CPlayListBody& body, const char* after)
{
    for (int32_t row = 0; row < body.LineCount(); ++row) {
        const playlist::CPlayListLine* line = body.Line(row);
        for (int32_t index = 0; index < line->FieldCount(); ++index) {
            const std::string text = line->Text(index);
            if (text.find_first_of("\r\n") != std::string::npos)
                Fail("after %s row %d field %d holds a line break", after, row, index);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray table = split < 0 ? bytes : bytes.left(split);
    const QByteArray pairs = split < 0 ? QByteArray() : bytes.mid(split + 1);
    playlist::CPlayListBody body(playlist::StandardColumns(4));
    body.InsertDefaultLines(kUpdateFuzzLines);

    const QList<QByteArray> lines = table.split('\n');
    std::vector<orvia::Variant> rows;
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.push_back(UpdateFuzzTexts(lines[i].split('\t')));
    const auto rowCount = static_cast<int32_t>(rows.size());
    int32_t externalRows = 0;
    if (!playlist::ApplyTableUpdate(body, &externalRows, UpdateFuzzTexts(lines.value(0).split('\t')),
                                    orvia::Variant::FromArray(std::move(rows))))
        Fail("a table of texts was refused");
    if (externalRows != rowCount)
        Fail("the table's %d rows were kept as %d", rowCount, externalRows);
    CheckNoLineBreaks(body, "the table");

    int32_t row = 0;
    for (const auto& [name, value] : playlist::ParseParamPairs(pairs)) {
        playlist::SetFieldByColumnName(body, 0, name, value);
        if (playlist::SetFieldByColumnName(body, row, name, value) && name == QLatin1String("Effect"))
            body.Line(row)->ParseTransitionPair(value);
        row = (row + 1) % kUpdateFuzzLines;
    }
    CheckNoLineBreaks(body, "the named fields");

    // Written again and cleared: the table's lines are empty.
    body.ClearLines();
    body.InsertDefaultLines(kUpdateFuzzLines);
    externalRows = 0;
    std::vector<orvia::Variant> again;
    for (qsizetype i = 1; i < lines.size(); ++i)
        again.push_back(UpdateFuzzTexts(lines[i].split('\t')));
    playlist::ApplyTableUpdate(body, &externalRows, UpdateFuzzTexts(lines.value(0).split('\t')),
                               orvia::Variant::FromArray(std::move(again)));
    const orvia::Variant empty;
    if (!playlist::ApplyTableUpdate(body, &externalRows, empty, empty) || externalRows != 0)
        Fail("two empty values did not clear");
    for (int32_t r = 0; r < std::min(rowCount, kUpdateFuzzLines); ++r) {
        const playlist::CPlayListLine* line = body.Line(r);
        for (int32_t index = 0; index < line->FieldCount(); ++index) {
            if (!line->Text(index).empty())
                Fail("the cleared row %d keeps field %d", r, index);
        }
    }
    return 0;
}
