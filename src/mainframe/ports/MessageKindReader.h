#pragma once

// IMessageKindReader: the readers of the files a read may meet besides canvas
// messages: macro files, clock/timer files, scene-manager messages,
// squeezeback files, pop-on files and template data messages (their kinds
// are the MessageFileKind values; plug-in messages go to their plug-in
// through IMainFramePlugins). Each answers its reader's result: 0 read. The subsystems that own those readers implement it and install it
// as a service.
//
// Without it every such file is answered as not read (-1): the read reports
// the kind's failure text.
//
// Implemented by: src/app/MessageKindReaders.h (clock/timer and macro files; squeeze
// message files through src/app/SdBoardTools.h; the pop-on files of 2D text
// windows have no reader: their read fails)

#include <QString>

#include <cstdint>

namespace orvia {

class IMessageKindReader
{
public:
    virtual ~IMessageKindReader() = default;
    virtual int32_t ReadFile(int32_t kind, const QString& path) = 0;
};

} // namespace orvia
