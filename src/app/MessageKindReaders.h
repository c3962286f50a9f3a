#pragma once

// CMessageKindReaders: the readers of the files a read meets besides canvas
// messages (orvia::IMessageKindReader), one a file kind (the kinds of
// MessageFileKind.h). The application adds a reader for each kind whose
// subsystem reads it; a kind without one answers -1, so the read reports
// that kind's failure text. User-interface thread only.

#include "mainframe/ports/MessageKindReader.h"

#include <functional>
#include <map>

namespace orvia {

class CMessageKindReaders : public IMessageKindReader
{
public:
    // A reader: 0 read, else its failure.
    using Reader = std::function<int32_t(const QString& path)>;

    void Add(int32_t kind, Reader reader) { m_readers[kind] = std::move(reader); }
    int32_t ReadFile(int32_t kind, const QString& path) override;

private:
    std::map<int32_t, Reader> m_readers;
};

} // namespace orvia
