#pragma once

// CTextureSourceList: the streaming texture sources of one frame buffer, in
// the order they were registered. The media subsystem registers and removes
// its sources (IStreamingTextureSource, which it owns); the scenes on the
// frame buffer look a source up by its name (case-sensitive) and ask it for
// its current texture.
//
// Lock: `m_lock` guards the list and is held while a source is asked, so
// that a removal waits for a texture request on that source to end and the
// source can be destroyed once Remove has returned. A leaf: a source must
// not call back into the list while it answers.

#include "output/ports/StreamingTextureSource.h"

#include <QStringList>

#include <QString>

#include <cstddef>
#include <mutex>
#include <vector>

namespace orvia {

class CTextureSourceList
{
public:
    // False for a null source and for one already registered.
    bool Add(IStreamingTextureSource* source);
    // False when the source is not registered.
    bool Remove(IStreamingTextureSource* source);
    std::size_t GetCount() const;
    // The current texture of the first source named `name`; false when no
    // source has that name.
    bool GetTexture(const QString& name, StreamingTexture* texture) const;
    // The names of the sources that report themselves available, in order.
    QStringList AvailableNames() const;

private:
    mutable std::mutex m_lock; // guards m_sources and the sources' answers
    std::vector<IStreamingTextureSource*> m_sources;
};

} // namespace orvia
