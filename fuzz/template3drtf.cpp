// Fuzz target: rich text read into a 3D template (src/templates3d/template/):
// the template as the RTF reader's sink, its colour runs, commands and
// embedded pictures, and the layout of the text into one character node per
// glyph, as an update from automation, a data link or a peer reaches it.
//
// Input: the RTF bytes (the reader stops at a zero byte, as ParseRtf does).
// The last byte also chooses the layout the text meets: word wrap, size to
// fit across and down, a fit minimum of 0.5, a row limit of 2, centred
// justification, and a frame 4 x 1, narrower than any glyph, of no size at
// all, or far larger than the text.
//
// Then the text types on for 200 frames, at a rate the first byte chooses,
// pausing at its paragraph ends; and it plays through the template's 3D text
// manager for 200 frames and fields in the mode the second byte chooses
// (Static, Crawl, Roll, Type On; reversed), its embedded commands (every
// kind, any value) firing as their characters reach their triggers, with
// the same text sent again as an update (appended or in place) on frame 50.
//
// The template sits in a scene; a folder of the fuzz run's private folder
// is the images folder.
// Checked besides crashes, hangs and leaks:
// - after the document the template reads no more (EndRtf ran);
// - every glyph of the text has a node under the template's node, and the
//   template's node has no other children once the release queue ran;
// - an embedded file is a file of the images folder;
// - the same input read again gives the same text;
// - a wrapped text joined again is the text read, and after a wrap no line
//   crosses the frame; fit scales stay within [0.001, 1];
// - typed on, every visibility stays within [0, 1], the reveal record names
//   only the template's characters and its paragraph ends come in order;
// - through the manager, no lock is left held, units are only those of the
//   load and the update, their positions stay finite, the manager stops in
//   a known state, and a clear leaves no unit;
// - the template's batched buffer, brought up to date every field, keeps
//   each record within its arrays and its alpha within [0, 1].

#include "FuzzSupport.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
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

// The layout settings the last byte chooses.
struct Layout
{
    explicit Layout(uint8_t bits) : bits(bits) {}
    bool WordWrap() const { return bits & 0x01; }
    bool FitWidth() const { return bits & 0x02; }
    bool FitHeight() const { return bits & 0x04; }
    bool Minimum() const { return bits & 0x08; }
    bool RowLimit() const { return bits & 0x10; }
    int Frame() const { return (bits >> 5) & 0x03; }
    bool Centred() const { return bits & 0x80; }
    uint8_t bits;
};

void ApplyLayout(C3DTemplate& made, const Layout& layout)
{
    const double widths[4] = {4.0, 0.001, 0.0, 1000.0};
    const double heights[4] = {1.0, 0.001, 0.0, 1000.0};
    const double w = widths[layout.Frame()] / 2.0, h = heights[layout.Frame()];
    made.Editor().SetBox(-w, w, 0.0, -h);
    made.SetJustification(layout.Centred() ? 0x80002 : 0x80001, true);
    if (layout.Minimum())
        made.SetSizeToFitMinimum(0.5, false);
    if (layout.RowLimit())
        made.SetMaxRows(2);
    made.SetSizeToFitHeight(layout.FitHeight());
    made.SetSizeToFitWidth(layout.FitWidth());
    made.SetWordWrap(layout.WordWrap());
}

bool HasRightToLeft(const CRichTextPara& para)
{
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        if (para.GetChar(i)->IsRightToLeft())
            return true;
    }
    return para.IsRightToLeft() || para.IsVertical();
}

// The text without its soft line breaks (embedded objects, also code 2, stay).
QString WithoutSoftBreaks(const CRichTextPara& para)
{
    QString text;
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        const CRichTextChar* c = para.GetChar(i);
        if (c->GetCode() != CRichTextChar::kSoftLineBreak || c->IsEmbeddedObject())
            text.append(QChar(c->GetCode()));
    }
    return text;
}

void CheckNodes(const C3DTemplate& made, const CNode& owner)
{
    const CRichTextPara* para = made.GetPara();
    int32_t nodeless = 0;
    for (int32_t g = 0; g < para->GetGlyphCount(); ++g) {
        const CRichTextGlyph* glyph = para->GetGlyph(g);
        const CNode* node = glyph->GetNode();
        // A space a wrap broke its line after shows nothing: it has no node.
        if (!node && glyph->GetChar() && C3DTemplate::IsWrapSpace(*para, glyph->GetChar()->GetIndex())) {
            ++nodeless;
            continue;
        }
        if (!node || node->GetParent() != &owner)
            Fail("glyph %d has no node under the template", g);
    }
    if (owner.GetChildCount() != para->GetGlyphCount() - nodeless)
        Fail("%d children for %d glyphs", owner.GetChildCount(), para->GetGlyphCount() - nodeless);
    const QString root = QDir(ImagesFolder()).canonicalPath() + QLatin1Char('/');
    for (const auto& [index, path] : made.GetEmbeddedFiles()) {
        if (!path.startsWith(root))
            Fail("embedded file outside the images folder: %s", path.toUtf8().constData());
    }
}

void TypeOn(C3DTemplate& made, CNode& owner, uint8_t rateByte)
{
    constexpr int32_t kFrames = 200;
    made.SetAnimationMode(C3DTemplateEditor::kTypeOn);
    owner.SetEndFrame(owner.GetStartFrame() + kFrames, false, false);
    owner.SetPause(owner.GetStartFrame(), C3DTemplateEditor::kPauseAtParagraphEnds, 1, 0);
    made.UpdateRate(true, false);
    C3DTemplateEditor& editor = made.Editor();
    // Rates from none to far more steps than frames.
    editor.SetRate(rateByte == 0xFF ? 100.0 : rateByte / 8.0);
    TypeOnState& state = editor.GetTypeOnState();
    int32_t previous = -1;
    for (int32_t end : state.paragraphEnds) {
        if (end < previous || end >= state.typeOnCount)
            Fail("paragraph end %d after %d of %d steps", end, previous, state.typeOnCount);
        previous = end;
    }
    for (const auto& [character, index] : state.characters) {
        if (!character->GetOwnerNode() || character->GetOwnerNode()->GetParent() != &owner)
            Fail("the reveal record names a character of no glyph node");
    }
    for (int32_t frame = owner.GetStartFrame() - 1; frame <= owner.GetEndFrame() + 1; ++frame) {
        for (int32_t field = 0; field < 2; ++field) {
            editor.CheckTypeOnPause(&owner, frame, field, &state, editor.GetRate(), false);
            editor.RevealTypeOn(&owner, frame, field, &state, editor.GetRate(), false);
        }
        for (const auto& [character, index] : state.characters) {
            const double v = character->GetVisibility();
            if (!(v >= 0.0 && v <= 1.0))
                Fail("a visibility of %f at frame %d", v, frame);
        }
    }
    editor.RevealTypeOn(&owner, -1, -1, &state, editor.GetRate(), false);
}

// Every record of the batched buffer lies within its arrays, in order.
void CheckBuffer(const C3DTemplate& made)
{
    const ThreeDTemplateVBO* buffer = made.GetVBO();
    if (!buffer)
        return;
    const auto verticesA = static_cast<int64_t>(buffer->GetStreamASize() / ThreeDTemplateVBO::kFloatsPerVertex);
    const auto verticesB = static_cast<int64_t>(buffer->GetStreamBSize() / ThreeDTemplateVBO::kFloatsPerVertex);
    int64_t endA = 0;
    for (const auto& record : buffer->Records()) {
        if (record->firstA < endA || record->countA < 0 || record->countB < 0
            || int64_t{record->firstA} + record->countA > verticesA
            || int64_t{record->firstB} + record->countB > verticesB)
            Fail("a buffer record beyond its arrays");
        if (!(record->alpha >= 0.0f && record->alpha <= 1.0f))
            Fail("a buffer record of alpha %g", static_cast<double>(record->alpha));
        endA = int64_t{record->firstA} + record->countA;
    }
}

void PlayThroughManager(C3DTemplate& made, CSceneGraph& scene, const std::string& text, uint8_t modeByte)
{
    constexpr int32_t kFrames = 200;
    constexpr int32_t kUpdateFrame = 50;
    constexpr uint32_t kRunning = 0x4u;
    made.SetAnimationMode(modeByte & 0x03);
    made.Editor().SetOption(C3DTemplateEditor::kReverseScroll, (modeByte >> 2) & 1);
    made.Editor().SetRate((modeByte >> 3) / 4.0);
    scene.SetPlayStateWord(kRunning);
    C3DTextMgr& manager = *made.GetTextManager();
    manager.Load();
    int32_t madeUnits = 1;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (frame == kUpdateFrame) {
            made.ParseRtf(text.c_str(), text.size());
            const int32_t kind = (modeByte & 0x80) ? C3DTextMgr::kInPlaceUpdate : C3DTextMgr::kAppendUpdate;
            if (manager.Update(kind, made.CopyCommandChain(true)) == orvia::S_OK)
                ++madeUnits;
        }
        for (int32_t field = 0; field < 2; ++field) {
            manager.Lock();
            manager.PreRender(frame, field);
            // The batched buffer as a draw brings it up to date.
            made.UpdateVBOIfNeeded();
            CheckBuffer(made);
            manager.PostRender(frame, field);
            manager.Unlock();
        }
        if (manager.GetBusyCount() != 0)
            Fail("the manager is still held after frame %d", frame);
        if (manager.GetRenderUnitCount() > madeUnits)
            Fail("%d units from %d texts", manager.GetRenderUnitCount(), madeUnits);
        for (int32_t i = 0; i < manager.GetRenderUnitCount(); ++i) {
            const ThreeDRenderUnit* unit = manager.GetRenderUnit(i);
            if (!std::isfinite(unit->m_ptPos[0]) || !std::isfinite(unit->m_ptPos[1]))
                Fail("a unit at a position that is not finite");
        }
    }
    const int32_t state = manager.GetState();
    if (state != C3DTextMgr::kStopped && state != C3DTextMgr::kRunning && state != C3DTextMgr::kEnding)
        Fail("the manager in state %d", state);
    manager.Clear(C3DTextMgr::kClearWait | C3DTextMgr::kClearPending);
    if (manager.GetRenderUnitCount() != 0 || manager.GetPendingCount() != 0)
        Fail("units left after a clear");
    scene.SetPlayStateWord(0);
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
    const Layout layout(size > 0 ? data[size - 1] : 0);
    ApplyLayout(*made, layout);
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
    for (double scale : {made->GetFitScaleW(), made->GetFitScaleH(), made->GetFitScaleUniform()}) {
        if (!(scale >= double(0.001f) && scale <= 1.0))
            Fail("a fit scale of %f", scale);
    }
    // Left-to-right text wrapped without a fit that changes the measure
    // afterwards: every line fits.
    if (layout.WordWrap() && !layout.FitWidth() && made->GetJustifyClip() && !HasRightToLeft(*made->GetPara())) {
        C3DTemplate::WrapBreak crossing;
        if (made->LayoutLines(0, -1, &crossing))
            Fail("line crosses the frame at %d after a wrap", crossing.overflowAt);
    }
    // Joined again, the text is the one read.
    const QString wrapped = WithoutSoftBreaks(*made->GetPara());
    made->SetWordWrap(false);
    if (WithoutSoftBreaks(*made->GetPara()) != wrapped)
        Fail("the wrap lost or added characters");
    // The justification passes and a layout pass over whatever was read.
    made->RejustifyX(0, -1, true);
    made->RejustifyY(0, -1, true);
    made->RejustifyX(0, -1, false);
    made->UpdateLayout();
    for (float bound : made->GetExtents()) {
        if (!std::isfinite(bound))
            Fail("the template's box is not finite");
    }
    // The nodes the unwrap let go of leave on the user-interface thread.
    orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    CheckNodes(*made, *owner);
    TypeOn(*made, *owner, size > 0 ? data[0] : 0);
    PlayThroughManager(*made, scene, text, size > 1 ? data[1] : 0);
    orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    scene.Clear(CSceneGraph::kClearAll);
    orvia::InstallService<orvia::ITemplateMediaFolders>(nullptr);
    return 0;
}
