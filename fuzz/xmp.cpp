// Fuzz target: the XMP metadata reader (orvia::XmpPacket), on the bytes of an
// image file as the loader searches them, then on the packet it finds.
//
// Input: any file's bytes.
//
// Checked besides crashes:
// - a found packet is a run of the input, no longer than kMaxPacketBytes;
// - a packet that is refused comes with a reason, one that is read without;
// - reading the same packet twice gives the same properties (the reader
//   keeps no state between packets).

#include "FuzzSupport.h"

#include "objects2d/XmpPacket.h"

#include <cstdint>
#include <string>
#include <string_view>

using orvia::XmpPacket;
using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string packet = XmpPacket::Find(bytes, size);
    if (packet.empty()) {
        return 0;
    }
    if (packet.size() > XmpPacket::kMaxPacketBytes) {
        Fail("a packet of %zu bytes is longer than the limit", packet.size());
    }
    if (std::string_view(bytes, size).find(packet) == std::string_view::npos) {
        Fail("the packet found is not a run of the input");
    }
    XmpPacket::Properties first;
    QString error;
    const bool read = XmpPacket::Parse(packet, &first, &error);
    if (read != error.isEmpty()) {
        Fail("a packet %s %s a reason", read ? "read" : "refused", read ? "with" : "without");
    }
    if (read) {
        orvia::fuzz::Note("packets read");
        XmpPacket::Properties second;
        QString again;
        if (!XmpPacket::Parse(packet, &second, &again) || second != first) {
            Fail("the same packet read twice gives different properties");
        }
    }
    return 0;
}
