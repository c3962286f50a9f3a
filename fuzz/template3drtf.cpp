// Fuzz target: rich text read into a 3D template (src/templates3d/template/):
// the template as the RTF reader's sink, its colour runs, commands and
// embedded pictures, and the layout of the text into one character node per
// glyph, as an update from automation, a data link or a peer reaches it.
//
// Input: the RTF bytes (the reader stops at a zero byte, as ParseRtf does).
//
// The template sits in a scene; a folder of the fuzz run's private folder
// is the images folder.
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

#include <cmath>
#include <cstdint>
#include <string>

using orvia::fuzz::Fail;

namespace {

QString ImagesFolder()
{
    static const QString folder = QString::fromStdString(orvia::fuzz::PrivatePath("Images"));
    return folder;
}

class Folders : public orvia::ITemplateMediaFolders
{
public:
    QString GetMediaFolder(const QString& category) const override
    {
        return category == QStringLiteral("IMAGES") ? ImagesFolder() : QString();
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
    const QString root = QDir(ImagesFolder()).canonicalPath() + QLatin1Char('/');
    for (const auto& [index, path] : made.GetEmbeddedFiles()) {
        if (!path.startsWith(root))
            Fail("embedded file outside the images folder: %s", path.toUtf8().constData());
    }
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker is told to pass over what the
// library itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    QDir().mkpath(ImagesFolder());
    return 0;
}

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
    // The justification passes and a layout pass over whatever was read.
    made->RejustifyX(0, -1, true);
    made->RejustifyY(0, -1, true);
    made->RejustifyX(0, -1, false);
    made->UpdateLayout();
    for (float bound : made->GetExtents()) {
        if (!std::isfinite(bound))
            Fail("the template's box is not finite");
    }
    CheckNodes(*made, *owner);
    scene.Clear(CSceneGraph::kClearAll);
    orvia::InstallService<orvia::ITemplateMediaFolders>(nullptr);
    return 0;
}
