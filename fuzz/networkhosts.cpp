// Fuzz target: the peer names of the network transitions: a target text of
// a playback event or a rule's answer (ParseNetworkTarget,
// src/transitions/NetworkTarget.h) and a host with its port as a rule or the
// settings name it (ParseHostName and IsAnIPOrHostName,
// src/transitions/network/NetworkHostNames.h), as a message file, a peer or
// the settings give them.
//
// Input: two bytes of the default port (little-endian, 16 bits, so that
// ports past 65535 come too: the high bit of the second byte adds 65536),
// then the text, read as UTF-8 for the target and as bytes for the host.
//
// Checked besides crashes:
// - a target parses into exactly four pieces, none empty and none holding a
//   backslash or a quote; IsNetworkTarget agrees; a refused one leaves the
//   pieces untouched;
// - a host read has a port of 1 to 65535 and a name, which is no longer
//   than the text (or is this machine's name), holds no ':' and passes
//   IsAnIPOrHostName; a refused one leaves the host untouched.

#include "FuzzSupport.h"

#include "transitions/NetworkTarget.h"
#include "transitions/network/NetworkHostNames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

using orvia::fuzz::Fail;

namespace {

constexpr int32_t kSelfPort = 4711;

void CheckTarget(const QString& text)
{
    QStringList pieces{QStringLiteral("kept")};
    const bool parsed = orvia::transitions::ParseNetworkTarget(text, pieces);
    if (parsed != orvia::transitions::IsNetworkTarget(text))
        Fail("ParseNetworkTarget and IsNetworkTarget disagree");
    if (!parsed) {
        if (pieces != QStringList{QStringLiteral("kept")})
            Fail("a refused target changed the pieces");
        return;
    }
    if (pieces.size() != 4)
        Fail("a target of %lld pieces", static_cast<long long>(pieces.size()));
    for (const QString& piece : pieces) {
        if (piece.isEmpty() || piece.contains(QLatin1Char('\\')) || piece.contains(QLatin1Char('"')))
            Fail("a target piece is empty or holds a separator");
    }
}

void CheckHost(const QByteArray& text, int32_t defaultPort)
{
    orvia::transitions::NetworkHost host;
    host.name = "kept";
    host.port = 1;
    if (!orvia::transitions::ParseHostName(text, defaultPort, kSelfPort, host)) {
        if (host.name != "kept" || host.port != 1)
            Fail("a refused host changed the host");
        return;
    }
    if (host.port == 0)
        Fail("a host was read with port 0");
    if (host.name.isEmpty())
        Fail("a host was read without a name");
    if (host.name.size() > text.size() && host.name != orvia::transitions::ThisMachineName())
        Fail("a host name longer than its text");
    if (host.name.contains(':'))
        Fail("a host name holds the port separator");
    if (!orvia::transitions::IsAnIPOrHostName(host.name))
        Fail("a host name read does not pass as a host name");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    const uint8_t low = in.Byte();
    const uint8_t high = in.Byte();
    const int32_t defaultPort = low | ((high & 0x7F) << 8) | ((high & 0x80) ? 0x10000 : 0);
    const std::span<const uint8_t> rest = in.Rest();
    const QByteArray bytes(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
    CheckTarget(QString::fromUtf8(bytes));
    CheckHost(bytes, defaultPort);
    return 0;
}
