// CWindow2D: content updates from automation, plug-ins and data sources, the
// commands that rich text carries to a running window, the enable of every
// frame with the one-off measuring of a just-loaded window in its view, and
// the reset that makes the window's legacy window in the document's view.
//
// Update parses rich text (given as text or as a file) into the whole
// window, its free text or one template field. Text that comes from a data
// source is plain text: UpdatePlainText escapes it first, so that a value
// can never reach the reader as control words (pictures, movies, events,
// transitions and loop switches are for local automation only).

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveLockGuard.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/EngineGlobals.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowHost.h"
#include "text/ports/TextWindowView.h"
#include "text/rtf/RtfParser.h"
#include "text/window/2DTextMgr.h"
#include "text/window/TextBlockMap.h"
#include "text/window/ViewAngleScope.h"

#include <QFile>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The whole content of a rich-text file, or false when it cannot be read or
// is larger than the reader accepts (nothing larger is allocated).
bool ReadTextFile(const char* path, std::string* text)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(static_cast<qint64>(orvia::kMaxRtfInputBytes) + 1);
    if (bytes.size() > static_cast<qsizetype>(orvia::kMaxRtfInputBytes))
        return false;
    text->assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

// Text from a data source as rich text that reads back as the same plain
// text: backslash and braces escaped, line breaks as paragraphs, other
// characters as Unicode escapes; no control word can come through.
std::string CWindow2D::EscapeRtfPlainText(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()) + 8);
    bool unicodeCountSet = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\par ";
        } else if (c == u'\n') {
            out += "\\par ";
        } else if (c < 0x20 || c >= 0x80) {
            // Control and non-ASCII characters as Unicode escapes
            // (a signed 16-bit number; no fallback characters follow).
            if (!unicodeCountSet) {
                out += "\\uc0 ";
                unicodeCountSet = true;
            }
            out += "\\u";
            out += std::to_string(static_cast<int16_t>(c));
            out += ' ';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int32_t CWindow2D::UpdatePlainText(int32_t region, int32_t operation, const QString& text)
{
    const std::string escaped = EscapeRtfPlainText(text);
    return Update(region, kUpdateSourceText, operation, const_cast<char*>(escaped.c_str()));
}

// Content updates: source kUpdateSourceText (data: zero-terminated rich
// text) or kUpdateSourceFile (data: a file path); operation
// kUpdateReplace or kUpdateAppend; region -1 all, 0 free text, n > 0
// template field n.
int32_t CWindow2D::Update(int32_t region, int32_t source, int32_t operation, void* data)
{
    CPrimitive::Update(region, source, operation, data);

    std::string fileText;
    const char* text = nullptr;
    if (source == kUpdateSourceText) {
        if (!data)
            return orvia::E_POINTER;
        text = static_cast<const char*>(data);
    } else if (source == kUpdateSourceFile) {
        if (!data)
            return orvia::E_POINTER;
        if (!ReadTextFile(static_cast<const char*>(data), &fileText))
            return orvia::E_INVALIDARG;
        text = fileText.c_str();
    } else {
        return orvia::E_INVALIDARG;
    }

    CSceneGraph* scene = GetSceneGraph();
    const bool playing = scene && scene->IsRunning();
    if (playing && operation == kUpdateAppend && !IsDynamic())
        return orvia::E_INVALIDARG;

    // The target is checked before anything changes: a missing template
    // leaves the window as it was.
    CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    CLegacyRowBased* rowBased = nullptr;
    if (region > 0) {
        CLegacy2DElement* element = list.Get2DElementForTemplate(region);
        rowBased = element ? element->RowBased() : nullptr;
        if (!rowBased)
            return orvia::E_INVALIDARG;
    }

    // While the scene runs the text is parsed into fresh display data; the
    // data on air stays untouched and comes back afterwards.
    CMyDisplayData& display = m_state->engineWindow.DisplayData();
    int32_t memMark = -1;
    std::shared_ptr<const CDioTlsData> onAir;
    const bool isolate = playing && IsVisible();
    if (isolate) {
        memMark = m_state->engineWindow.DLObject().GetMemMark();
        onAir = display.SetTlsData(display.NewTlsData());
    }

    if (KeyboardLTR())
        m_state->engineWindow.DLObject().CtrlHomeCursor();
    else
        m_state->engineWindow.DLObject().CtrlEndCursor();

    if (operation == kUpdateReplace || !playing)
        m_state->DeleteEmbeddedElements(!playing);

    // Replacing the window's text removes the free text that is there; the
    // purge alone would only drop characters already marked deleted, and the
    // new text would land in front of the old.
    if (operation == kUpdateReplace && region <= 0) {
        std::vector<CMyElementObj*> freeText;
        for (const auto& element : list.Elements()) {
            if (element->Kind() == orvia::engine2d::kElementCharacter && !element->IsDeleted())
                freeText.push_back(element.get());
        }
        if (!freeText.empty())
            m_state->engineWindow.DLObject().DeleteAction(freeText, false);
    }

    EFFPAR scratch;
    int32_t saved = 0;
    if (region == -1) {
        const uint16_t count = static_cast<uint16_t>(m_state->changeCount.fetch_add(1) + 1);
        m_state->engineWindow.SetChangeCount(count);
        m_state->PurgeElements();
        m_state->ClearRegionSelections();
    } else if (region == 0) {
        m_state->PurgeElements();
    } else {
        m_state->ClearRegionSelection(region);
        rowBased->PreProcess(scratch, saved);
        GoToTemplateField(region);
    }

    const HRESULT result = ParseRtf(text);

    if (rowBased) {
        RecordTemplateText(region - 1, rowBased->GetUnicodeText(true, 13));
        rowBased->PostProcess(scratch, saved, nullptr);
        rowBased->InsertUnderlines();
    }

    // A running crawl or roll places the new text itself; it takes copies of
    // the triggers that no element took.
    if (C2DTextMgr* manager = m_state->textMgr.get()) {
        std::vector<orvia::TextTrigger> triggers;
        for (const orvia::RtfEvent* event = m_state->triggerList; event; event = event->pNext)
            triggers.push_back({0.0f, 0.0f, static_cast<uint32_t>(event->nKind), true});
        if (manager->UpdateRegion(region, operation, &triggers) >= 0) {
            orvia::RtfEvent::DeleteChain(m_state->triggerList);
            m_state->triggerList = nullptr;
        }
    }
    if (m_state->triggerList) {
        CLogger::Instance().Log(3, "Main", "Text window deleting one or more unattached triggers");
        orvia::RtfEvent::DeleteChain(m_state->triggerList);
        m_state->triggerList = nullptr;
    }

    if (isolate) {
        m_state->engineWindow.DLObject().ClearMem(memMark);
        display.SetTlsData(onAir);
    }
    return result;
}

// A command of the rich text for the running crawl or roll: E_FAIL for a
// null record, without a text manager, or a number outside 1 to 10.
orvia::HRESULT CWindow2D::ExecuteCommand(orvia::RtfEvent* command)
{
    if (!command || !m_state->textMgr || command->nKind < orvia::kRtfEventEvent || command->nKind > orvia::kRtfEventLoop)
        return orvia::E_FAIL;
    return ApplyCommand(command);
}

// The command table behind ExecuteCommand's checks.
orvia::HRESULT CWindow2D::ApplyCommand(orvia::RtfEvent* command)
{
    const int64_t number = command->value.Int64();
    C2DTextMgr* manager = m_state->textMgr.get();
    switch (command->nKind) {
    case orvia::kRtfEventEvent:
        AddEvent(static_cast<int32_t>(number));
        return orvia::S_OK;
    case orvia::kRtfEventTrans:
        // The text of a transition group goes to the view that shows the
        // scene; the command itself answers as an unknown one.
        return orvia::E_FAIL;
    case orvia::kRtfEventPause:
        if (!manager)
            return orvia::E_FAIL;
        manager->SetPause(static_cast<int32_t>(number));
        return orvia::S_OK;
    case orvia::kRtfEventSpeed:
        if (manager)
            manager->SetSpeed(number);
        else
            m_state->SetAnimationRate(orvia::CRtfParser::SpeedRate(number));
        return orvia::S_OK;
    case orvia::kRtfEventRate: {
        const double rate = command->value.Type() == orvia::VT_R8 || command->value.Type() == orvia::VT_R4
                                ? command->value.Real()
                                : static_cast<double>(number);
        if (manager)
            manager->SetRate(rate);
        else
            m_state->SetAnimationRate(rate);
        return orvia::S_OK;
    }
    case orvia::kRtfEventTemplate:
        GoToTemplateField(static_cast<int32_t>(number));
        return orvia::S_OK;
    case orvia::kRtfEventFlush:
        if (!manager)
            return orvia::E_FAIL;
        manager->Flush(number != 0);
        return orvia::S_OK;
    case orvia::kRtfEventX:
    case orvia::kRtfEventY:
        if (CMyElementObj* element = GetTriggerElement(true)) {
            // The position is origin plus offset: the offset takes the difference.
            const orvia::engine2d::Point32 origin = element->GetX0Y0();
            orvia::engine2d::Point32 offset{element->GetX() - origin.x, element->GetY() - origin.y};
            if (command->nKind == orvia::kRtfEventX)
                offset.x = static_cast<int32_t>(number) - origin.x;
            else
                offset.y = static_cast<int32_t>(number) - origin.y;
            element->SetOffset(offset);
        }
        return orvia::S_OK;
    case orvia::kRtfEventLoop:
        if (!manager)
            return orvia::E_FAIL;
        // The loop switch of the node's active motion; without a seam on
        // screen the end event is armed.
        if (CNode* node = GetOwnerNode()) {
            if (CTransformation* transformation = node->GetActiveTransformation())
                transformation->SetLoop(number != 0);
        }
        if (!manager->IsSeamActive())
            manager->ArmEndEvent();
        return orvia::S_OK;
    default:
        return orvia::E_FAIL;
    }
}

orvia::HRESULT CWindow2D::AddEvent(int32_t event)
{
    orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    if (!frameBuffer)
        return orvia::E_POINTER;
    const int32_t cue = frameBuffer->GetCueFrame();
    QueueFrameEvent(cue, event);
    if (frameBuffer->IsRenderBusy() && !frameBuffer->IsOutputRunning())
        OnFrameReached(cue);
    return orvia::S_OK;
}

bool CWindow2D::ResetEffectKeys()
{
    CNode* node = GetOwnerNode();
    if (!node || (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn))
        return false;
    // The motion runs from 0 % at the node's first frame to 100 % at its last.
    const CTransformation* transformation = node->GetActiveTransformation();
    auto setKey = [&](int32_t frame, double value) {
        KeyFrame key;
        const bool same = transformation &&
                          transformation->GetKeyData(orvia::attr::EffectPct, frame - transformation->GetStart(), key) &&
                          key.value == value;
        if (same)
            return false;
        return node->SetKeyFrame(orvia::attr::EffectPct, frame, value, -1, 1, nullptr, false);
    };
    const bool startChanged = setKey(node->GetStartFrame(), 0.0);
    const bool endChanged = setKey(node->GetEndFrame(), 100.0);
    const bool changed = startChanged || endChanged;
    if (changed)
        PlacePauseKeys(true);
    return changed;
}

// Per-frame preparation before drawing: the enabled mark of a play run,
// the refresh of every element and the text blocks (or the text manager's
// start) of its first frame.
void CWindow2D::Enable(int32_t argument)
{
    m_state->EnableFor(nullptr, argument);
}

// The enable with the node's state for the frame: a state for frame 0
// that is not a plain display state refreshes the elements as a new
// play run would.
void CWindow2D::EnableWithState(CAnimationState* state)
{
    m_state->EnableFor(state, 1);
}

// The measuring of a just-loaded window with advanced text effects in its
// view (once; the mark stays until a view is there).
void CWindow2D::Data::EnableFor(const CAnimationState* state, int32_t argument)
{
    owner.CPrimitive::Enable(argument);
    CGL* gl = GL(-1);
    const bool inPbuffer = gl == GL(4);
    const orvia::ISceneOutput* frameBuffer = owner.GetFrameBuffer();
    const CSceneGraph* scene = owner.GetSceneGraph();

    // A frame drawn twice in a play run: the record pass enabled the window
    // already when the replay pass comes. The record pass starts the list of
    // rows it fetches anew, so that the replay draws &owner frame's rows (and
    // the list does not grow with every frame).
    if (inPbuffer && frameBuffer && frameBuffer->IsInPlayRun()) {
        const int32_t pass = frameBuffer->GetFramePass();
        if (pass == 2)
            return;
        if (pass == 1) {
            rowReplay.clear();
            rowReplayNext = rowReplay.end();
        }
    }

    bool blocks = kind != kText && owner.UsesTextBlocks();
    const bool started = frameBuffer && frameBuffer->IsOutputRunning();
    const bool pending = frameBuffer && frameBuffer->IsPlayRequested() && frameBuffer->IsRenderBusy();
    const bool sceneRuns = scene && scene->IsRunning() && (inPbuffer || !orvia::UiThread::IsUiThread());
    const bool playing = started || pending || sceneRuns;

    // Template fields take the data other threads handed over.
    if (!(objectTexture && orvia::UiThread::IsUiThread() && !inPbuffer))
        owner.UpdateDynamicTemplates();

    // The first enable of a play run fixes the scroll position; any enable
    // while not playing clears the mark.
    bool first = true;
    if (!playing) {
        playEnabled = false;
    } else if (!playEnabled.exchange(true)) {
        fixedScrollPos = true;
    } else {
        first = false;
    }

    // A state for frame 0 that is not a plain display state (status 1)
    // refreshes a window that lays out its own blocks as a new run would.
    const bool textManager = UsesTextManager(inPbuffer);
    const bool refresh = first || (state && state->GetFrame() == 0 && state->GetStatus() != 1 && !textManager);
    // The output's re-layout request lays the blocks out again, unless they
    // exist and belong to a play run or to another frame than the node's
    // first.
    if (frameBuffer && frameBuffer->IsRelayoutRequested() && kind != kText) {
        const CNode* node = owner.GetOwnerNode();
        const bool keep = textBlocks && textBlocks->size() > 0
            && (frameBuffer->IsInPlayRun() || (node && node->GetStartFrame() != frameBuffer->GetDisplayFrame()));
        blocks = !keep;
    }

    // Once per play run (and at every enable outside one) every element is
    // refreshed: characters' glyphs cached, embedded primitives enabled and
    // the characters of templates placed in the window refreshed. Then a
    // running dynamic window starts its text manager, any other moving
    // window lays out its text blocks.
    if (refresh) {
        {
            // An update on another thread refills the rows under the same lock.
            const CPrimitiveLockGuard rows(owner);
            owner.RefreshAllElements(gl != nullptr && gl->GetCurrentContext() != nullptr);
        }
        if (textManager) {
            if (C2DTextMgr* manager = textMgr.get(); manager && manager->IsIdle())
                manager->GetProjection();
        } else if (blocks) {
            owner.RebuildTextBlocks(gl);
        }
    }

    owner.MeasureAfterLoad(gl);
}

void CWindow2D::MeasureAfterLoad(CGL* gl)
{
    // After loading, a window without advanced text effects needs no
    // measuring in its view.
    if (!m_state->justLoaded)
        return;
    if (!m_state->advancedTextFX) {
        m_state->justLoaded = false;
        return;
    }
    // The effect nodes need the window's place in its view: lay it out once
    // there, at the node's first frame. Without a view, or while the frame
    // buffer cannot take its context, the next enable tries again.
    CNode* node = GetOwnerNode();
    if (!m_state->parentView || !gl || !node)
        return;
    const int32_t start = node->GetStartFrame();
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ITextLayoutView* frameView = host ? host->LayoutView(*this) : nullptr;
    if (frameView && !frameView->MakeFrameBufferCurrent())
        return;
    CSceneGraph* scene = GetSceneGraph();
    const bool objectTextures = scene && scene->IsGeneratingObjectTextures();
    const bool offscreen = frameView && frameView->IsOffscreenOutput();
    CAnimationState* state = node->GetAnimationState(start, 0);

    int32_t viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    const bool applyView = m_state->parentView->HasViewAngle();
    if (applyView)
        m_state->parentView->ApplyViewAngle(true);
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    const CS standard = GetOutputRect();
    const double aspect = standard.GetPixelAspect() > 0.0 ? standard.GetPixelAspect() : 1.0;
    // Object textures and off-screen outputs measure where they draw; a view
    // measures in its own frame-buffer object when it has one.
    const bool boundObject = !objectTextures && !offscreen && m_state->parentView->BindFrameBufferObject();
    gl->Viewport(viewport[0], viewport[1], static_cast<int32_t>(viewport[2] * aspect), viewport[3]);
    if (boundObject) {
        // The measuring render sets up no stencil: a scene in output mode 1
        // (its masking mode of legacy masks, which each window sets up in the
        // stencil itself) is in mode 3 meanwhile, without telling anyone.
        const bool maskMode = scene && scene->GetMaskingMode() == 1;
        if (maskMode)
            scene->SetMaskingMode(3);
        int32_t frame = start;
        Render(state, &frame, 0);
        m_state->parentView->UnbindFrameBufferObject();
        if (maskMode)
            scene->SetMaskingMode(1);
    } else {
        float offset[2];
        ComputeLayout(offset, state, start, true, true);
    }
    m_state->justLoaded = false;
    gl->MatrixMode(GL_MODELVIEW);
    gl->PopMatrix();
    if (applyView)
        m_state->parentView->ApplyViewAngle(false);
    if (frameView)
        frameView->RestoreFrameBufferContext();
    gl->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Whether the position keys of a window whose legacy window is created
// now lie in the old depth and move to the flat depth: the scene's writer
// version is 6.0 or later with a build of 1001 to 1030, or a dotted
// release above 5.11.29 (and the scene draws flat windows in front).
// False without a scene or with a writer version that does not parse.
bool CWindow2D::WriterUsesOldDepth(const CSceneGraph* scene)
{
    float version = 0.0f;
    int32_t build = 0;
    int32_t dotted = 0;
    if (!scene || !scene->GetWriterVersion(&version, &build, &dotted))
        return false;
    if (version < 6.0f)
        return false;
    const bool writerBuild = (build >= 1001 && build <= 1030) || (build <= 1000 && dotted > 51129);
    // Only a scene that draws its flat windows in front (its flat-depth
    // setting) needs the keys at that depth.
    return writerBuild && scene->UsesFlatDepth();
}

// Playout reset: the base reset, then the legacy editing window in the
// document's view (made once; old-depth position keys move to the flat
// depth), or the scroll bars hidden when the program does not keep them.
void CWindow2D::ResetEffects()
{
    CPrimitive::ResetEffects();
    CNode* node = GetOwnerNode();
    if (!node)
        return;
    CAnimationState* state = node->GetAnimationState(GetCurrentFrame(), 0);
    if (!state)
        state = node->GetAnimationState(node->GetStartFrame(), 0);
    if (state) {
        const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
        if (m_state->parentView) {
            if (host && !host->KeepsScrollBars())
                HideScrollBars();
        } else if (orvia::ITextWindowView* view = host ? host->DocumentView(*this) : nullptr) {
            // The legacy window is made in the document's view; a window
            // written where its keys lay in the old depth moves them to the
            // depth flat windows are drawn at, once: a window made again
            // (another view) keeps the keys it has.
            const bool convert = WriterUsesOldDepth(GetSceneGraph());
            const Point32 size{m_state->windowRect.Width(), m_state->windowRect.Height()};
            const bool made = CreateLegacyWindow(view, &size, 0);
            if (made && convert && LegacyPositionsInOldDepth()) {
                orvia::ViewAngleScope scope(m_state->parentView);
                ConvertPositionKeysForCamera();
                m_state->positionsAtFlatDepth = true;
            }
        }
    }
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    data.ElementList().CheckSort(data);
    RecordAllTemplateTexts();
}
