#pragma once

// CTextureSourceList: the streaming texture sources of one frame buffer, in
// the order they were registered. Their owners register and remove them
// (IStreamingTextureSource); the scenes on the frame buffer look a source up
// by its name, else by its default name (both case-sensitive), and ask it
// for its current texture. Around a play every source hears of the play's
// thread (BeginUseAll, which waits at most 5 s for the sources to be ready,
// and EndUseAll); around every rendered frame each holds one picture
// (LockAll, UnlockAll).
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
    // The first source named `name` (exactly), or by default name; null when none.
    IStreamingTextureSource* FindByName(const QString& name) const;
    IStreamingTextureSource* FindByDefaultName(const QString& name) const;
    // The default names of the sources that report themselves available.
    QStringList GetValidDefaultNames() const;
    static constexpr int kReadyWaitMs = 5000;
    void BeginUseAll();
    void EndUseAll();
    void LockAll();
    void UnlockAll();
    void CheckAll();

private:
    mutable std::mutex m_lock; // guards m_sources and the sources' answers
    std::vector<IStreamingTextureSource*> m_sources;
};

} // namespace orvia
