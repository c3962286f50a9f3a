#include "app/MessageKindReaders.h"

#include "platform/log/Logger.h"

namespace orvia {

int32_t CMessageKindReaders::ReadFile(int32_t kind, const QString& path)
{
    const auto reader = m_readers.find(kind);
    if (reader == m_readers.end()) {
        CLogger::Instance().Log(3, "Main", "No reader for file type 0x%X: %s", static_cast<uint32_t>(kind),
                                path.toUtf8().constData());
        return -1;
    }
    return reader->second(path);
}

} // namespace orvia
