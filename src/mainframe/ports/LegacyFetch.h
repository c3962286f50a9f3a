#pragma once

// The fetch of messages from the legacy character generator Varanox!: the
// request (VnxFetchRequest) that "Import from Varanox!" sends the main
// window as UWM_LEGACY_FETCH_REQUEST (the request as the payload), and the
// service that carries it out (ILegacyFetch): the export dialog's FTP side.
//
// Implemented by: orvia::ui::CLegacyExchange (ui/legacy/LegacyExchange.h),
// installed at start-up. Without it the request answers 0.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia {

struct VnxFetchRequest
{
    QString address;
    QString userName;
    QString password;
    QString remoteFolder;
    QString localFolder;
    QString messageId;           // ui/legacy/LegacyMessageIds.h
    bool fetch = true;           // false: pick the messages on the machine first
    bool overwrite = false;      // replace existing local files without asking
    bool passive = false;
    QStringList selection;       // the names picked on the machine
};

class ILegacyFetch
{
public:
    virtual ~ILegacyFetch() = default;
    // Checks the request and fetches (or lets the operator pick) the
    // messages; 1 unless an error ended it.
    virtual intptr_t ServeFetchRequest(VnxFetchRequest& request) = 0;
};

} // namespace orvia
