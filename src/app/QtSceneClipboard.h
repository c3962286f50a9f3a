#pragma once

// QtSceneClipboard: the canvas document's node clipboard over the system
// clipboard (QClipboard): the node stream under the format "SceneFormat",
// and the clipboard's plain text.
// It works on the program's QGuiApplication thread only; elsewhere, or
// without one, the clipboard "cannot be opened".

#include "document/ports/SceneClipboard.h"

#include <cstddef>

namespace orvia {

class QtSceneClipboard : public ISceneClipboard
{
public:
    // The largest node stream taken from the clipboard (another program may have put anything there).
    static constexpr std::size_t kMaxBytes = 256u << 20;

    bool SetSceneData(const std::vector<uint8_t>& bytes) override;
    // The nodes and the picture in the image clipboard's forms (QtImageClipboard).
    bool SetSceneDataWithPicture(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& packedDib) override;
    bool HasSceneData() const override;
    bool GetSceneData(std::vector<uint8_t>* bytes) const override;
    bool SetText(const QString& text) override;
    bool HasText() const override;
    // Text longer than kMaxBytes characters is refused.
    bool GetText(QString* text) const override;
};

} // namespace orvia
