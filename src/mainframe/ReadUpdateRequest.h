#pragma once

// CVLReadUpdateRequest: the remote read, update, redraw and transfer command
// (UWM_REMOTE_READ_UPDATE): a message named by name or number is read (or the next one
// from that name), its template fields filled, the canvas redrawn and taken
// to air, with a reply to the remote side. A message payload: the main
// frame frees it.

#include "platform/messaging/MessagePayload.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace orvia {

class CVLReadUpdateRequest : public MessagePayload
{
public:
    // Field data that means "no field data".
    static bool IsNoFieldData(const std::optional<std::string>& data) { return !data || *data == "\\"; }
    static bool IsNoFieldData(const std::optional<QString>& data) { return !data || *data == QStringLiteral("\\"); }

    std::optional<QString> name;
    std::optional<std::string> fieldData;
    std::optional<QString> wideFieldData;
    bool replyWanted = false;
    // 0: read into the current frame buffer.
    int32_t frameBuffer = 0;
    // 1: read the named message; 0: read the next message from that name.
    bool readByName = true;
    int32_t replyCommand = 0;
    int32_t replyPort = 0;
};

} // namespace orvia
