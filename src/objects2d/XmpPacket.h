#pragma once

// XmpPacket: the XMP metadata packet of an image file: found in the file's
// bytes (between "<?xpacket begin" and the closing "<?xpacket end ...?>", or
// an x:xmpmeta element without the packet wrapper) and read into a flat list
// of properties with QXmlStreamReader. Simple properties keep their text;
// arrays (rdf:Bag, rdf:Seq, rdf:Alt) their items joined by "; "; structures
// their fields as "outer/inner". Names are "prefix:name" as the packet
// spells them.
//
// Outside input: a missing packet gives an empty text, a bad one a clear
// error; sizes are bounded (kMaxPacketBytes) and the reader expands no
// external entities.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace orvia {

class XmpPacket
{
public:
    // The longest packet taken from a file.
    static constexpr size_t kMaxPacketBytes = size_t{4} << 20;
    // Files are searched up to this many bytes.
    static constexpr int64_t kMaxSearchBytes = int64_t{256} << 20;

    using Properties = std::map<QString, QString>;

    // The packet in `data` (empty when there is none or it is longer than
    // kMaxPacketBytes).
    static std::string Find(const char* data, size_t size);
    // The packet of the file; empty with `error` set when the file cannot
    // be read, empty with `error` empty when it has no packet.
    static std::string FindInFile(const QString& path, QString* error);

    // Reads the packet's properties; false with `error` set when the text is
    // not well-formed XML or holds no rdf:RDF element.
    static bool Parse(const std::string& packet, Properties* properties, QString* error);
};

} // namespace orvia
