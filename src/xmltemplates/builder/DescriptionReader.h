#pragma once

// CDescriptionReader: the scene builder's first pass. It walks the element
// tree of one XML template description and builds the description model
// (the frame buffer, its scenes, transitions and nodes with their content)
// before anything in the running system changes. Levels the document leaves
// out are implied with their defaults; elements no level knows are skipped.
// The walk goes no deeper than the levels of the format, however deep the
// document nests.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia::pel {
class CElement;
}

namespace orvia::xmltemplates {

struct CTemp2dText;
struct CTempAnimatedText;
struct CTempFrameBuffer;
struct CTempNode;
struct CTempPrimitive;
struct CTempScene;
struct CTempText;
struct CTempTransition;

class CDescriptionReader
{
public:
    // The running system's defaults: the current frame buffer's number, and
    // the id and name of a frame buffer's current play item (-1 and empty
    // when the frame buffer or its item cannot be found).
    struct Defaults
    {
        int32_t currentFrameBuffer = 0;
        std::function<void(int32_t number, int32_t* id, QString* name)> currentScene;
    };

    explicit CDescriptionReader(Defaults defaults);

    // The description of `top`, the document's root element.
    std::unique_ptr<CTempFrameBuffer> ReadFrameBuffer(pel::CElement& top) const;

    // Attribute reads: false (and the output untouched) when the attribute
    // is absent or, for a switch, neither "true" nor "false". Names are
    // matched exactly.
    static bool GetIntAttribute(pel::CElement& element, const char16_t* name, int32_t* value);
    static bool GetDoubleAttribute(pel::CElement& element, const char16_t* name, double* value);
    static bool GetStringAttribute(pel::CElement& element, const char16_t* name, QString* value);
    static bool GetBoolAttribute(pel::CElement& element, const char16_t* name, bool* value);
    static bool GetColorAttribute(pel::CElement& element, const char16_t* name, uint32_t* value);

private:
    void ReadScene(CTempFrameBuffer& frameBuffer, pel::CElement& element) const;
    void ReadTransition(CTempScene& scene, pel::CElement& element) const;
    void ReadNode(CTempTransition& transition, pel::CElement& element) const;
    std::unique_ptr<CTempPrimitive> ReadContent(const QString& kind, pel::CElement& element) const;
    void ReadTextWindow(CTemp2dText& window, pel::CElement& element) const;
    void ReadAnimatedText(CTempAnimatedText& window, pel::CElement& element) const;
    void ReadText(CTempText& text, pel::CElement& element) const;
    void ReadTemplate(CTemp2dText& window, pel::CElement& element) const;
    void ReadKeyFrame(CTempNode& node, pel::CElement& element) const;

    Defaults m_defaults;
};

} // namespace orvia::xmltemplates
