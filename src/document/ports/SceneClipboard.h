#pragma once

// ISceneClipboard: the system clipboard as the canvas document uses it for
// whole nodes: the node stream of the copied nodes under the clipboard
// format "SceneFormat"; and the plain text other programs put there, which
// a paste puts into the selected text window. The application implements it
// over the system clipboard and installs it as a service; without one
// nothing is copied and a paste finds nothing.

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

class ISceneClipboard
{
public:
    // The clipboard format's name.
    static constexpr const char* kFormat = "SceneFormat";

    virtual ~ISceneClipboard() = default;
    // Replaces the clipboard's contents; false when it cannot be opened.
    virtual bool SetSceneData(const std::vector<uint8_t>& bytes) = 0;
    // The node stream and, beside it, a picture (a packed DIB) that other
    // programs can paste. Without a picture format the nodes alone go.
    virtual bool SetSceneDataWithPicture(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& packedDib)
    {
        (void)packedDib;
        return SetSceneData(bytes);
    }
    virtual bool HasSceneData() const = 0;
    virtual bool GetSceneData(std::vector<uint8_t>* bytes) const = 0;
    // Replaces the clipboard's contents with plain text; false when it
    // cannot be opened.
    virtual bool SetText(const QString& text)
    {
        (void)text;
        return false;
    }
    // Text on the clipboard (any script), and the text itself.
    virtual bool HasText() const { return false; }
    virtual bool GetText(QString* text) const
    {
        (void)text;
        return false;
    }
};

} // namespace orvia
