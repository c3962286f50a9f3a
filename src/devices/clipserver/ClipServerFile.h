#pragma once

// CClipServerFile: the still store of the clip server, one still (or one
// channel's picture) by name, over our protocol
// (docs/formats/clip-server-protocol.md). It asks the server for a still's
// information, the server's still size and a still's pixels, and sends a
// picture to a still or a channel. It is also the 2D image's still
// (objects2d/ports/StillStore.h).
//
// Every call connects on demand and answers failure when the server cannot
// be reached; LastError() then holds the reason. Names that hold a control
// character (a CR or LF among them) are refused before anything is sent.

#include "devices/clipserver/ClipServerReplies.h"
#include "devices/clipserver/ClipServerSettings.h"
#include "devices/clipserver/ClipServerSocket.h"
#include "objects2d/ports/StillStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::clipserver {

class CClipServerFile : public IStillStoreFile
{
public:
    // A connection for server-wide calls (version, size), on `port` unless
    // the setting "Port" names another.
    explicit CClipServerFile(uint16_t port = kDefaultPort);
    // The still or channel `name`; `option` is kept for the server (0, or 1
    // for a picture asked without its information).
    CClipServerFile(const std::string& name, int32_t option);
    ~CClipServerFile() override;

    // Non-zero when the server answers; `option` 1 connects for a transfer.
    int32_t Connect(int32_t option);
    void Close();

    // The host of this part of the server (the still store's, or the DDR's).
    QString ConfiguredHost() const;
    void SetConfiguredHost(const QString& host);
    bool EnableBrowser() const;
    void SetEnableBrowser(bool on);
    static bool EnableDDR();
    static void SetEnableDDR(bool on);
    // "%04d" or "%08d": how numbered stills are named.
    std::string GetFormat() const;
    void SetFormatLength(int32_t digits);

    // From the last successful Connect.
    std::string SoftwareVersion() const { return m_version; }
    std::string DeviceType() const { return m_deviceType; }
    int32_t ChannelCount() const { return m_channels; }
    // The reason the last call failed; empty when none has.
    std::string GetLastHWError() const;

    // True when the still exists; *info receives its record.
    bool GetFileInfo(StillInfo* info);
    // The server's still size; a width of -1 when the server cannot be
    // reached or names a size above kLargestStillSide (ClipServerReplies.h).
    void GetStillSize(int32_t* width, int32_t* height);
    // Sends width x height pixels (B, G, R, A bytes, rows top first) to the
    // still or channel `destination` (a still's number, or a channel code
    // "CA1" to "V5"), with `info` when given.
    bool TransferToQuelta(const std::string& destination, const std::vector<uint8_t>& pixels, int32_t width,
                          int32_t height, const StillInfo* info);

    // The information of the last still sent or read (the dialogs show it).
    static StillInfo& LatestInfo();

    // IStillStoreFile: this still's pixels as R, G, B, A bytes, rows top
    // first (the server's B, G, R, A turned), fetched on the first call.
    const uint8_t* GetImageData(int32_t format) override;
    void GetSize(int32_t* width, int32_t* height) const override;
    std::string Hostname() const override;

    // The name the server knows a still by: a number in this part's format,
    // anything else as it is. Empty when the name is refused.
    std::string ServerName(const std::string& name) const;

protected:
    // One request and its reply: true when the server answered "OK".
    bool Ask(const Fields& request, Fields* reply);
    virtual ClipServerPart Part() const { return ClipServerPart::Stills; }
    void SetError(const std::string& text) { m_error = text; }

private:
    bool EnsureOpen();

    CClipServerSocket m_socket;
    uint16_t m_port = kDefaultPort;
    std::string m_name;
    int32_t m_option = 0;
    std::string m_version;
    std::string m_deviceType;
    int32_t m_channels = 0;
    std::string m_error;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_fetched = false;
};

} // namespace orvia::clipserver
