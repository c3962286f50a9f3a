#pragma once

// Helpers of the editor window tests: a canvas document on the frame-buffer
// manager the program uses (its canvas buffer started), joined to the text
// windows' host the program installs, and a message of one text window made
// on it and saved.

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "output/OutputTextWindowHost.h"
#include "platform/services/ServiceSlot.h"
#include "views/CanvasOutputs.h"

#include <QString>

#include <memory>
#include <string>

class CWindow2D;

class C3DTemplate;

namespace orvia {
class CFrameBuffer;
}

namespace orvia::test {

class EditorCanvas
{
public:
    explicit EditorCanvas(const CS& canvas);
    ~EditorCanvas();
    EditorCanvas(const EditorCanvas&) = delete;
    EditorCanvas& operator=(const EditorCanvas&) = delete;

    CTimelineDoc& Document() { return *m_document; }
    CCanvasOutputs& Outputs() { return *m_outputs; }
    // The canvas buffer (number 0), the one the document shows.
    CFrameBuffer* CanvasBuffer() const;
    // Adds a text window of `width` x `height` pixels with its lower left
    // corner where the scene's camera shows pixel (x, y) of the canvas (y up
    // from the bottom), holding `text`.
    CWindow2D* AddText(const QString& text, double x, double y, int32_t width, int32_t height);

private:
    COutputTextWindowHost m_host;
    ScopedService<ITextWindowHost> m_hostService{&m_host};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CCanvasOutputs> m_outputs;
};

// Saves a message of one text window showing `text` on a `canvas` canvas;
// false when it could not be saved.
bool WriteTextMessage(const std::string& path, const CS& canvas, const QString& text);

// Gives a 3D template in a scene 48-pixel DejaVu Sans and `text`: a
// character node for each letter under the template's node.
void TypeTemplateText(C3DTemplate& textTemplate, const QString& text);

} // namespace orvia::test
