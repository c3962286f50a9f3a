// Fuzz target: the data provider's parameter table reading its XML form
// (FromXML, a file's text) and answering an XML request (ExecuteXML).
//
// Input: one steering byte, then the text (UTF-8). Steering bit 0: run the
// text as a request instead of reading it as a list.
//
// Checked besides crashes: a text refused leaves the table as it was; a
// list read writes out (ToXml) to a text that reads back to the same
// entries; a refused request answers an "Error" and changes nothing.

#include "FuzzSupport.h"

#include "objects2d/data/params/ParameterTable.h"

#include <cstdint>

using orvia::data::CParameterTable;
using orvia::fuzz::Fail;

namespace {

CParameterTable ParameterFuzzStart()
{
    CParameterTable table;
    table.Add(QStringLiteral("kept"), QStringLiteral("1"));
    table.Add(QStringLiteral("also"), QStringLiteral("<2>"));
    return table;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const bool request = (reader.Byte() & 1) != 0;
    const std::span<const uint8_t> rest = reader.Rest();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
    CParameterTable table = ParameterFuzzStart();
    const std::vector<CParameterTable::Entry> before = table.Entries();
    if (request) {
        const QString answer = table.ExecuteXml(text);
        if (answer.contains(QStringLiteral("<Error>")) && table.Entries() != before)
            Fail("a refused request changed the table");
        return 0;
    }
    QString error;
    if (!table.ReadXml(text, &error)) {
        orvia::fuzz::Note("refused: %s", error.toUtf8().constData());
        if (table.Entries() != before)
            Fail("a refused text changed the table");
        return 0;
    }
    CParameterTable again;
    if (!again.ReadXml(table.ToXml(), &error))
        Fail("a list read does not read back from its own text: %s", error.toUtf8().constData());
    if (again.Entries() != table.Entries())
        Fail("a list's own text reads back to other entries");
    return 0;
}
