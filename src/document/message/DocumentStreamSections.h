#pragma once

// orvia::CDocumentStreamSections: the canvas document's sections of the
// scene's node streams (scene/ports/SceneStreamSections.h), installed by the
// application as the ISceneStreamSections service while a canvas is open.
//
// - Texture section: the texture pool keeps no stored records yet, so a
//   stream is written with an empty pool (DWORD 0) and a stream whose pool
//   holds records is refused (badSchema, with the reason logged) rather
//   than misread.
// - Background image: the canvas background is stored in the message
//   header, never as an image in the stream: none is written, and a stream
//   that carries one is refused (badSchema).
// - Transition rules: no rules manager yet; the scene writes the empty form.
// - Progress texts: kept as the load diagnostics of the open ("Object Being
//   Read", "Last Object Read") that a failed open reports.

#include "scene/ports/SceneStreamSections.h"

#include <QString>

#include <array>

namespace orvia {

class CDocumentStreamSections : public ISceneStreamSections
{
public:
    void SerializeTextures(CSceneGraph& scene, CArchive& ar, int32_t flag) override;
    bool HasBackgroundImage(CSceneGraph& scene) override;
    void SerializeBackground(CSceneGraph& scene, CArchive& ar) override;
    bool SerializeTransitionRules(CSceneGraph& scene, CArchive& ar) override;
    void SetProgress(CSceneGraph& scene, Progress which, const QString& text) override;

    const QString& GetProgress(Progress which) const { return m_progress[static_cast<std::size_t>(which)]; }
    void ResetProgress();

private:
    std::array<QString, 4> m_progress;
};

} // namespace orvia
