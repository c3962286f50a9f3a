// Fuzz target: rich text read into a 3D template (src/templates3d/template/):
// the template as the RTF reader's sink, its colour runs, commands and
// embedded pictures, and the layout of the text into one character node per
// glyph, as an update from automation, a data link or a peer reaches it.
//
// Input: the RTF bytes (the reader stops at a zero byte, as ParseRtf does).
//
// The template sits in a scene; a folder of its own is the images folder.
// Checked besides crashes, hangs and leaks:
// - after the document the template reads no more (EndRtf ran);
// - every glyph of the text has a node under the template's node, and the
//   template's node has no other children once the release queue ran;
// - an embedded file is a file of the images folder;
// - the same input read again gives the same text.

#include "FuzzSupport.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <string>

using orvia::fuzz::Fail;

namespace {

class Folders : public orvia::ITemplateMediaFolders
{
public:
    QString GetMediaFolder(const QString& category) const override
    {
        return category == QStringLiteral("IMAGES") ? QDir::tempPath() : QString();
    }
};

void CheckNodes(const C3DTemplate& made, const CNode& owner)
{
    const CRichTextPara* para = made.GetPara();
    for (int32_t g = 0; g < para->GetGlyphCount(); ++g) {
        const CNode* node = para->GetGlyph(g)->GetNode();
        if (!node || node->GetParent() != &owner)
            Fail("glyph %d has no node under the template", g);
    }
    if (owner.GetChildCount() != para->GetGlyphCount())
        Fail("%d children for %d glyphs", owner.GetChildCount(), para->GetGlyphCount());
    const QString root = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    for (const auto& [index, path] : made.GetEmbeddedFiles()) {
        if (!path.startsWith(root))
            Fail("embedded file outside the images folder: %s", path.toUtf8().constData());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folders folders;
    orvia::InstallService<orvia::ITemplateMediaFolders>(&folders);
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSceneGraph scene(false);
    auto* made = new C3DTemplate;
    auto* owner = new CNode(made, &scene, true);
    if (scene.AddLink(owner, nullptr, -1, true) < 0)
        Fail("the template's node was refused");
    QString first;
    for (int pass = 0; pass < 2; ++pass) {
        made->ParseRtf(text.c_str(), text.size());
        if (made->IsReadingRtf())
            Fail("the template still reads after the document");
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        CheckNodes(*made, *owner);
        if (pass == 0)
            first = made->GetPara()->GetText();
        else if (made->GetPara()->GetText() != first)
            Fail("the same rich text read twice gave two texts");
    }
    scene.Clear(CSceneGraph::kClearAll);
    orvia::InstallService<orvia::ITemplateMediaFolders>(nullptr);
    return 0;
}
