#pragma once

// CCanvasDocumentFiles: the canvas document's files as the text windows'
// host asks for them (orvia::ITextWindowDocuments): the message file of
// the document that holds a scene, and its save range. The canvas outputs
// hand it to the host while they are bound.
//
// The document is read on the user-interface thread only; the last file
// name read there is kept (under `m_namesLock`) for the other threads (a
// text window's frame events come from the output's play thread), so no
// thread ever waits for the user-interface thread.

#include "output/ports/TextWindowDocuments.h"

#include <map>
#include <mutex>

namespace orvia {

class ISceneDocument;

class CCanvasDocumentFiles : public ITextWindowDocuments
{
public:
    // The canvas document saves whole messages: its save range is open.
    static constexpr int32_t kOpenRange = -1;

    QString SceneFileName(const CSceneGraph& scene) const override;
    bool SaveRange(const CSceneGraph& scene, int32_t* first, int32_t* last) const override;

private:
    mutable std::mutex m_namesLock; // guards m_names
    mutable std::map<const ISceneDocument*, QString> m_names;
};

} // namespace orvia
