// Fuzz target: a message file of the legacy character generator, as
// "Import from Varanox!" and the root object's ReadVaranox read it.
//
// Input: the file's bytes.
//
// 1. A file that reads has 1 to 24 rows, at most 63 cells a row, at most
//    200 tabs and a picture whose pixels match its size.
// 2. Written again and read again, it gives the same bytes: the reader
//    keeps everything it accepted and nothing past it.
// 3. A refused file always says why.

#include "FuzzSupport.h"

#include "views/legacy/VnxMessage.h"

#include <vector>

using orvia::fuzz::Fail;
using namespace orvia::legacy;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    QString error;
    const std::optional<VnxMessage> message = ReadVnxMessage(bytes.data(), bytes.size(), &error);
    if (!message) {
        if (error.isEmpty())
            Fail("a message refused without a reason");
        return 0;
    }
    if (message->rows.empty() || message->rows.size() > static_cast<size_t>(kVnxRowSlots))
        Fail("a row count out of range");
    for (const VnxRow& row : message->rows) {
        if (row.cells.size() > static_cast<size_t>(kVnxCellsPerRow))
            Fail("a row of more than 63 cells");
    }
    if (message->tabs.size() > static_cast<size_t>(kVnxMaxTabs))
        Fail("more than 200 tabs");
    if (message->picture
        && message->picture->pixels.size()
               != static_cast<size_t>(message->picture->width) * static_cast<size_t>(message->picture->height) * 4)
        Fail("a picture whose pixels do not match its size");
    const QByteArray written = WriteVnxMessage(*message);
    QString again;
    const auto reread = ReadVnxMessage(reinterpret_cast<const uint8_t*>(written.constData()),
                                       static_cast<size_t>(written.size()), &again);
    if (!reread)
        Fail("a message written from one read is refused");
    if (WriteVnxMessage(*reread) != written)
        Fail("a message changed on its way back");
    return 0;
}
