// The scene builder's node appliers: each finds the described node of the
// scene by name, makes it through the canvas view's own insert and import
// operations (a movie through the application's movie objects) when it is
// absent and the transition allows, or changes it:
// another picture or movie file, a text window's text, templates and font
// colour, activation names at a frame of the events node.
//
// Files named by a description are read only when they are regular files
// (a pipe or a device would block the user-interface thread). A picture is
// loaded into its new object before anything is swapped: a failed load
// leaves the node as it was.

#include "xmltemplates/builder/SceneBuilder.h"

#include "core/strings/StringConversions.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "events/kinds/PBEActivation.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "xmltemplates/builder/DescriptionTexts.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"
#include "xmltemplates/ports/MovieObjects.h"

#include <QFileInfo>

#include <memory>

namespace orvia::xmltemplates {

namespace {

// Document updates suspended for one change, resumed on every path.
class ApplyUpdatesSuspended
{
public:
    explicit ApplyUpdatesSuspended(CTimelineDoc& document) : m_document(document)
    {
        m_document.SuspendUpdates(true, true);
    }
    ~ApplyUpdatesSuspended() { m_document.SuspendUpdates(false, true); }
    ApplyUpdatesSuspended(const ApplyUpdatesSuspended&) = delete;
    ApplyUpdatesSuspended& operator=(const ApplyUpdatesSuspended&) = delete;

private:
    CTimelineDoc& m_document;
};

// The view's rendering context current while a picture loads, released on
// every path.
class ApplyViewContext
{
public:
    explicit ApplyViewContext(CMfcglView* view) : m_view(view)
    {
        if (m_view)
            m_view->MakeCurrent(true);
    }
    ~ApplyViewContext()
    {
        if (m_view)
            m_view->MakeCurrent(false);
    }
    ApplyViewContext(const ApplyViewContext&) = delete;
    ApplyViewContext& operator=(const ApplyViewContext&) = delete;

private:
    CMfcglView* m_view;
};

// A text window's change as one undo record of its text engine: the
// engine then keeps the window's content twice (before and after), not
// before and after each delete and insert the change is made of.
class ApplyOneTextUndo
{
public:
    explicit ApplyOneTextUndo(CPelmar2dCGWnd& engine)
        : m_engine(engine), m_version(engine.DisplayData().ContentVersion())
    {
        m_engine.DLObject().CreateUndoModel();
    }
    ~ApplyOneTextUndo()
    {
        if (m_engine.DisplayData().ContentVersion() != m_version)
            m_engine.DLObject().BuildUndoEntry(kApplyTextUndoCode);
        else
            m_engine.DLObject().DestroyUndoModel();
    }
    ApplyOneTextUndo(const ApplyOneTextUndo&) = delete;
    ApplyOneTextUndo& operator=(const ApplyOneTextUndo&) = delete;

private:
    // The record's code: a change not made by an editing command.
    static constexpr int32_t kApplyTextUndoCode = 0;
    CPelmar2dCGWnd& m_engine;
    uint64_t m_version;
};

bool ApplyIsRegularFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

CNode* ApplyFindNode(CSceneGraph* graph, const QString& name)
{
    // By its wide name: a name outside the 8-bit code page is found too.
    return graph ? graph->FindNodeW(name, nullptr) : nullptr;
}

// The window's template named `name` (its own name, as the template bar shows it).
CLegacyRowBased* ApplyTemplateByName(const CWindow2D& window, const QString& name)
{
    for (CLegacyRowBased* field = window.GetNextTemplate(nullptr, nullptr, 0, nullptr); field;
         field = window.GetNextTemplate(field, nullptr, 0, nullptr)) {
        if (field->Name() == name)
            return field;
    }
    return nullptr;
}

// The face colour as the automation font object sets it: a plain colour,
// the ramp and texture off.
void ApplyFaceColor(EFFPAR& effects, uint32_t color)
{
    effects.faceColor = color;
    effects.faceHasRamp = 0;
    effects.faceHasTexture = 0;
}

} // namespace

CMfcglView* CSceneBuilder::CanvasView() const
{
    return HasMainWindow() ? dynamic_cast<CMfcglView*>(m_pCanvasDoc->GetMfcglView()) : nullptr;
}

CNode* CSceneBuilder::ApplyImage(CTempImage& image, bool autoCreate)
{
    CTempNode& node = *image.m_pNode;
    if (!ActivateNode(node)) {
        RecordError(kNoInternalPointer, DescribeImage(&image, __LINE__));
        return nullptr;
    }
    CMfcglView* view = CanvasView();
    CNode* found = ApplyFindNode(NodeScene(node), node.m_strName);
    if (!found) {
        if (autoCreate && view && ApplyIsRegularFile(image.m_strFileName)) {
            ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
            if (C2DObjectPrimitive* made = view->ImportImage(image.m_strFileName, node.m_strName)) {
                if (CNode* madeNode = made->GetOwnerNode())
                    return madeNode;
            }
        }
        LogNodeWarning(DescribeImage(&image, kNoLocation), kImageWarning);
        return nullptr;
    }
    CPrimitive* object = found->GetPrimitive();
    if (!object) {
        RecordError(kNoInternalPointer, DescribeImage(&image, __LINE__));
        return nullptr;
    }
    auto* picture = object->GetTypeId() == ptype::Image2D ? dynamic_cast<C2DObjectPrimitive*>(object) : nullptr;
    if (!picture) {
        LogNodeWarning(DescribeImage(&image, kNoLocation), kTypeMismatch);
        return found;
    }

    bool loaded = false;
    if (ApplyIsRegularFile(image.m_strFileName)) {
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        ApplyViewContext context(view);
        CSceneGraph* graph = found->GetScene();
        const bool onAir = graph && graph->IsRunning();
        if (image.m_bSameSize || onAir) {
            // The same object takes the picture and keeps its size (or, on
            // air, where its object must not go while it is drawn, takes
            // the picture's size through its own swap at a frame boundary).
            const bool keepSize = picture->GetKeepSize();
            picture->SetKeepSize(image.m_bSameSize);
            loaded = picture->SetImageFile(image.m_strFileName, true);
            picture->SetKeepSize(keepSize);
        } else {
            // A new object takes the picture at its own size; it replaces
            // the old one only once the picture loaded. The old one's image
            // effect goes with it (the load stops and restarts it as the
            // image's own reload does) and comes back when the load fails.
            auto fresh = std::make_unique<C2DObjectPrimitive>();
            fresh->SetImageEffect(picture->TakeImageEffect());
            loaded = fresh->SetImageFile(image.m_strFileName, false);
            if (loaded)
                delete found->SetPrimitive(fresh.release());
            else
                picture->SetImageEffect(fresh->TakeImageEffect());
        }
    }
    if (!loaded) {
        RecordError(kImageImportFailed, DescribeImage(&image, __LINE__));
        return nullptr;
    }
    return found;
}

CNode* CSceneBuilder::ApplyMovie(CTempMovie& movie, bool autoCreate)
{
    CTempNode& node = *movie.m_pNode;
    if (!ActivateNode(node)) {
        RecordError(kNoInternalPointer, DescribeMovie(&movie, __LINE__));
        return nullptr;
    }
    CNode* found = ApplyFindNode(NodeScene(node), node.m_strName);
    if (!found) {
        CMfcglView* view = CanvasView();
        IMovieObjects* movies = Service<IMovieObjects>();
        if (autoCreate && view && movies && ApplyIsRegularFile(movie.m_strFileName)) {
            ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
            if (CMoviePrimitive* made = movies->CreateMoviePrimitive(movie.m_strFileName, *view)) {
                if (CNode* madeNode = made->GetOwnerNode())
                    return madeNode;
            }
        }
        LogNodeWarning(DescribeMovie(&movie, kNoLocation), kMovieWarning);
        return nullptr;
    }
    CPrimitive* object = found->GetPrimitive();
    if (!object) {
        RecordError(kNoInternalPointer, DescribeMovie(&movie, __LINE__));
        return nullptr;
    }
    auto* clip = object->GetTypeId() == ptype::Media ? dynamic_cast<CMoviePrimitive*>(object) : nullptr;
    if (!clip) {
        LogNodeWarning(DescribeMovie(&movie, kNoLocation), kTypeMismatch);
        return found;
    }
    // The movie keeps its file in its stored form; the description names
    // it either way.
    QStringList current;
    clip->GetFileNamesW(current);
    const bool unchanged = (!current.isEmpty() && current.front() == movie.m_strFileName) ||
                           clip->GetMovieMgr().GetLocalPath() == movie.m_strFileName;
    if (!movie.m_strFileName.isEmpty() && !unchanged && ApplyIsRegularFile(movie.m_strFileName)) {
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        // "samesize" keeps the size the node shows; off, the new movie
        // shows at its own.
        if (movie.m_bSameSize)
            clip->KeepSize();
        else
            clip->ResetSize();
        // The load's outcome is the movie's own to show; the build goes on.
        clip->SetMovieFile(movie.m_strFileName, false, true, false);
    }
    return found;
}

CNode* CSceneBuilder::ApplyTextWindow(CTemp2dText& window, bool autoCreate)
{
    CTempNode& node = *window.m_pNode;
    const QString windowText = DescribeTextWindow(&window, kNoLocation);
    if (!ActivateNode(node)) {
        RecordError(kNoInternalPointer, DescribeTextWindow(&window, __LINE__));
        return nullptr;
    }
    CMfcglView* view = CanvasView();
    CNode* found = ApplyFindNode(NodeScene(node), node.m_strName);
    if (!found && autoCreate && view) {
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        if (CPrimitive* made = view->InsertObject(window.GetWindowKind(), nullptr, nullptr,
                                                  CMfcglView::kInsertKeepSceneTree))
            found = made->GetOwnerNode();
    }
    CPrimitive* object = found ? found->GetPrimitive() : nullptr;
    if (!object) {
        LogNodeWarning(windowText, kTextWindowWarning);
        return nullptr;
    }
    auto* text = object->GetTypeId() == ptype::TextWindow ? dynamic_cast<CWindow2D*>(object) : nullptr;
    if (!text) {
        LogNodeWarning(windowText, kTypeMismatch);
        return found;
    }
    if (view)
        view->ActivateTextWindow(text, false);
    window.m_pWindow2D = text;
    if (window.m_pFont && window.m_pFont->m_bHasColor) {
        // The window's font record is its text engine's current effects:
        // the colour goes into a copy the engine takes back, so that the
        // text the window gets below is drawn in it.
        EFFPAR effects = text->LegacyWindow().DefaultEffects();
        window.m_pFont->m_pTarget = &effects;
        ApplyFont(*window.m_pFont);
        window.m_pFont->m_pTarget = nullptr;
        text->LegacyWindow().SetEffectData(effects);
    }
    std::string bytes = WideToAnsi(window.m_strText);
    {
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        {
            ApplyOneTextUndo undo(text->LegacyWindow());
            text->Update(0, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, bytes.data());
        }
        text->MarkContentChanged();
    }
    for (const std::unique_ptr<CTemp2dTemplate>& textTemplate : window.m_Templates) {
        if (!ApplyTemplate(*textTemplate, autoCreate))
            return nullptr;
    }
    return found;
}

bool CSceneBuilder::ApplyTemplate(CTemp2dTemplate& textTemplate, bool autoCreate)
{
    CTemp2dText* owner = textTemplate.m_pWindow;
    CWindow2D* window = owner ? owner->m_pWindow2D : nullptr;
    CMfcglView* view = CanvasView();
    if (!view || !window) {
        RecordError(kNoInternalPointer, DescribeTemplate(&textTemplate, __LINE__));
        return false;
    }
    CLegacyRowBased* field = nullptr;
    if (textTemplate.m_nNumber >= 0)
        field = window->GetLegacyRowsByNumber(textTemplate.m_nNumber);
    if (!field && !textTemplate.m_strName.isEmpty())
        field = ApplyTemplateByName(*window, textTemplate.m_strName);
    if (!field && autoCreate) {
        // A new template as the view's insert makes one: the next number,
        // the canvas's current text style.
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        tagTemplate0 settings;
        settings.number = window->GetRegionCount();
        settings.font = m_pCanvasDoc->GetCurrentTextFont();
        settings.effects = m_pCanvasDoc->GetCurrentTextEffects();
        view->EnsureContextCurrent();
        const bool inserted = window->InsertTemplate(&settings) != nullptr;
        view->ReleaseContext(false);
        if (inserted) {
            field = window->GetLegacyRowsByNumber(settings.number);
            if (field && !textTemplate.m_strName.isEmpty())
                field->SetName(textTemplate.m_strName);
        }
    }
    if (!field) {
        LogNodeWarning(DescribeTemplate(&textTemplate, kNoLocation), kTemplateWarning);
        return false;
    }
    if (textTemplate.m_pFont) {
        textTemplate.m_pFont->m_pTarget = &field->DefaultEffectsRecord();
        ApplyFont(*textTemplate.m_pFont);
    }
    ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
    field->SetText(textTemplate.m_strText, 0);
    window->MarkContentChanged();
    return true;
}

bool CSceneBuilder::ApplyFont(CTempFont& font)
{
    if (!font.m_bHasColor)
        return true;
    auto* effects = static_cast<EFFPAR*>(font.m_pTarget);
    if (!effects) {
        LogNodeWarning(DescribeFont(&font, kNoLocation), kNoInternalPointer);
        return true;
    }
    ApplyFaceColor(*effects, font.m_nColor);
    return true;
}

CNode* CSceneBuilder::ApplyEvent(CTempEvent& event, bool autoCreate)
{
    CTempNode& node = *event.m_pNode;
    if (!ActivateNode(node)) {
        RecordError(kNoInternalPointer, DescribeEvent(&event, __LINE__));
        return nullptr;
    }
    CSceneGraph* graph = NodeScene(node);
    CNode* events = nullptr;
    {
        ApplyUpdatesSuspended suspended(*m_pCanvasDoc);
        bool create = autoCreate;
        const CTempTransition* transition = node.m_pTransition;
        const QString transitionName = transition ? transition->m_strName : QString();
        events = graph ? graph->GetEventsNode(&create, transitionName) : nullptr;
        node.m_pResolved = events;
        auto* holder = events ? dynamic_cast<CEventPrimitive*>(events->GetPrimitive()) : nullptr;
        for (const std::unique_ptr<CTempEventParams>& params : event.m_Params) {
            if (!holder || params->GetType() != kTempActivationEvent)
                continue;
            CPlaybackEvent* playback = holder->FindEventOfKind(params->GetType(), event.m_nFrame);
            if (!playback && autoCreate)
                playback = holder->AddEventAtFrame(params->GetType(), event.m_nFrame);
            if (auto* activation = dynamic_cast<CPBEActivation*>(playback))
                ApplyActivation(static_cast<CTempEventActivation&>(*params), *activation);
        }
    }
    if (!events) {
        LogNodeWarning(DescribeEvent(&event, kNoLocation), kEventWarning);
        return nullptr;
    }
    return events;
}

void CSceneBuilder::ApplyActivation(const CTempEventActivation& activation, CPBEActivation& target)
{
    if (activation.m_bReplace) {
        const QStringList held = target.GetTransitions();
        for (const QString& name : held)
            target.RemoveTransition(name);
    }
    // The event skips empty names and those it holds already.
    for (const QString& name : activation.m_Names)
        target.AddTransition(name);
}

} // namespace orvia::xmltemplates
