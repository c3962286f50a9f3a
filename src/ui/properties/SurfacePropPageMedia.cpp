// The surface page's movie, plug-in and streaming texture sources, the
// plug-in object told which of its textures the page shows, and "Refresh"
// (the texture's file read again).
//
// A movie goes onto every node the properties window edits: a 3D model's
// layer gets the file (which opens the layer's movie) and then a movie
// manager made with the dialog's settings in its slot; other objects take
// the file as their surface's texture. The old texture's update links are
// put back on the new one.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/ports/CanvasView.h"
#include "media/decoders/ffmpeg/VideoStreamProbe.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/BorrowedViewContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/PluginTextures.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"
#include "ui/MovieDialog.h"
#include "ui/SceneListDlg.h"
#include "ui/ports/PluginObjectMovies.h"
#include "ui/controls/FillButton.h"
#include "views/MfcglView.h"
#include "views/MfcglViewFwd.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

using namespace orvia::ui::surface;

namespace {

const char* const kSurfaceMediaNoVideo = "Media file does not contain any video streams";
const char* const kSurfaceMediaNoPlugins = "There are no registered plugin texture sources";
const char* const kSurfaceMediaPluginTitle = "Select a Texture Source";
// The surface property that loads a texture file into a surface's layer.
constexpr int32_t kSurfaceMediaLoadFile = 13;
// A model type that takes no plug-in texture (a model of parts in a file of its own).
constexpr int32_t kSurfaceMediaNoPluginModel = 35;
// The swatch's owner value for the page's texture (as the display shows it).
constexpr int32_t kSurfaceMediaSwatchOwner = 3;
// A new movie's out point until the movie is read: beyond any movie, so that
// loading puts it on the last frame.
constexpr int32_t kSurfaceMediaWholeMovie = std::numeric_limits<int32_t>::max();

void SurfaceMediaMessage(const char* text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(QString::fromLatin1(text), orvia::MB_OK | orvia::MB_ICONEXCLAMATION, orvia::IDOK));
}

bool SurfaceMediaTakesMovies(int32_t type)
{
    return Is3DObjectType(type) || type == orvia::ptype::PluginObject || type == orvia::ptype::Template3D ||
           type == orvia::ptype::Character3D;
}

bool SurfaceMediaTakesPlugins(int32_t type)
{
    return type == orvia::ptype::PluginObject || type == orvia::ptype::Template3D ||
           type == orvia::ptype::Character3D || (Is3DObjectType(type) && type != kSurfaceMediaNoPluginModel);
}

// The layers of a model that a surface index and channel name (index 0:
// every surface's).
std::vector<orvia::MaterialLayer*> SurfaceMediaLayers(C3DObjectPrimitive& model, int32_t surface, int32_t channel)
{
    std::vector<orvia::MaterialLayer*> layers;
    const int32_t first = surface == 0 ? 1 : surface;
    const int32_t last = surface == 0 ? model.GetSurfaceCount() : surface;
    for (int32_t each = first; each <= last; ++each) {
        if (orvia::MaterialLayer* layer = model.GetGroupMaterialLayer(each - 1, channel))
            layers.push_back(layer);
    }
    return layers;
}

// A template's or a character's movie with the dialog's settings: each
// character (a template's text characters) opens the file as a movie of its
// own, playing, before its surface takes the file, so that the surface's
// texture is fitted to the movie's frames. False when no movie opened.
bool SurfaceMediaSetCharacterMovies(CPrimitive& primitive, const orvia::ui::CMovieDialog::Values& values,
                                    int32_t surface)
{
    std::vector<CCharacterPrimitive*> characters;
    if (auto* target = primitive.GetTypeId() == orvia::ptype::Template3D ? dynamic_cast<C3DTemplate*>(&primitive)
                                                                          : nullptr)
        characters = target->GetTextCharacters();
    else if (primitive.GetTypeId() == orvia::ptype::Character3D)
        characters.push_back(dynamic_cast<CCharacterPrimitive*>(&primitive));
    orvia::ICharacterMovieSource* movies = orvia::Service<orvia::ICharacterMovieSource>();
    bool opened = false;
    for (CCharacterPrimitive* character : characters) {
        std::unique_ptr<orvia::ICharacterMovie> movie =
            character && movies ? movies->OpenMovie(character, values.file) : nullptr;
        orvia::CMovieMgr* manager = movie ? movie->GetMovieManager() : nullptr;
        if (!manager)
            continue;
        orvia::ui::CMovieDialog::ApplyTo(values, *manager);
        // The character's own surface numbers start at its face (0).
        movie->SetMovieWord(static_cast<uint32_t>(std::max(surface - 1, 0)));
        movie->SetPlaying(true);
        character->SetMovie(std::move(movie));
        opened = true;
    }
    return opened;
}

C3DObjectPrimitive* SurfaceMediaModel(CPrimitive* primitive)
{
    return primitive && Is3DObjectType(primitive->GetTypeId()) ? dynamic_cast<C3DObjectPrimitive*>(primitive)
                                                                 : nullptr;
}

// The model's movie on a layer with the dialog's settings, in the layer's
// slot; true when its movie is open.
bool SurfaceMediaSetLayerMovie(orvia::IMovieLayers& movies, orvia::MaterialLayer& layer,
                               const orvia::ui::CMovieDialog::Values& values, bool ownObject)
{
    auto manager = std::make_unique<orvia::CMovieMgr>(true, layer.owner, movies.SlotMovie(layer));
    manager->SetExactSize(true);
    manager->SetFileName(values.file);
    orvia::ui::CMovieDialog::ApplyTo(values, *manager);
    // The sound goes to an audio clip once: for the page's own object only.
    const bool extractAudio = values.extractAudio && ownObject;
    manager->SetExtractAudio(extractAudio);
    if (!manager->LoadMovie(values.preload, extractAudio, true))
        return false;
    return movies.AdoptMovie(layer, std::move(manager));
}

} // namespace

void CSurfacePropPage::ChooseMedia()
{
    // A movie object keeps its movie in itself: the canvas view's "Show
    // Media Properties" edits it.
    if (dynamic_cast<orvia::CMoviePrimitive*>(m_primitive)) {
        if (CMfcglView* view = GetActiveMfcglView())
            view->OnCommand(orvia::cmd::ID_SHOW_MEDIA_PROPERTIES);
        Refresh();
        return;
    }
    SurfaceRecord* record = CurrentRecord();
    CNode* own = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    CSceneGraph* scene = own ? own->GetScene() : nullptr;
    if (!record || !scene || !SurfaceMediaTakesMovies(m_primitive->GetTypeId())) {
        Refresh();
        return;
    }
    orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
    orvia::ui::CMovieDialog::Values values;
    values.selection = {0, kSurfaceMediaWholeMovie, 0, values.loop};
    orvia::ui::CMovieDialog::Media media;
    C3DObjectPrimitive* model = SurfaceMediaModel(m_primitive);
    if (model && movies) {
        const std::vector<orvia::MaterialLayer*> layers = SurfaceMediaLayers(*model, m_surface, m_channel);
        const orvia::CMovieMgr* current = layers.empty() ? nullptr : movies->SlotMovie(*layers.front());
        if (current) {
            values = orvia::ui::CMovieDialog::ValuesOf(*current);
            media = {current->GetFrameCount(), current->GetFrameRate(), 0, 0};
        }
    }
    Controls& c = *m_controls;
    const bool notedExternal = c.Check(kExternalUpdate)->isChecked();
    const bool notedVL = c.Check(kVLUpdate)->isChecked();
    const bool notedListed = c.Check(kShowInAltT)->isChecked();

    orvia::ui::CMovieDialog dialog(values, false, 0.0, this);
    dialog.SetMedia(media);
    if (dialog.exec() != QDialog::Accepted) {
        Refresh();
        return;
    }
    values = dialog.GetValues();
    if (orvia::CountVideoStreams(values.file) <= 0) {
        SurfaceMediaMessage(kSurfaceMediaNoVideo);
        Refresh();
        return;
    }
    {
        orvia::BorrowedViewContext context(scene);
        for (CNode* node = m_document->GetNextTimelineNode(nullptr, scene); node;
             node = m_document->GetNextTimelineNode(node, scene)) {
            CPrimitive* primitive = node->GetPrimitive();
            if (!primitive || !SurfaceMediaTakesMovies(primitive->GetTypeId()))
                continue;
            SurfaceMediaSetCharacterMovies(*primitive, values, m_surface);
            primitive->SetSurfaceStringW(kSurfaceMediaLoadFile, m_surface, m_channel, values.file);
            // A plug-in object's layers opened the movie: they take the settings.
            orvia::ui::IPluginObjectMovies* pluginMovies = orvia::Service<orvia::ui::IPluginObjectMovies>();
            if (pluginMovies && primitive->GetTypeId() == orvia::ptype::PluginObject) {
                for (orvia::CMovieMgr* manager : pluginMovies->LayerMovies(*primitive, values.file))
                    orvia::ui::CMovieDialog::ApplyTo(values, *manager);
            }
            C3DObjectPrimitive* each = SurfaceMediaModel(primitive);
            if (!each || !movies)
                continue;
            for (orvia::MaterialLayer* layer : SurfaceMediaLayers(*each, m_surface, m_channel)) {
                if (layer->kind == orvia::TextureLayerKind::Movie)
                    layer->movieOpen = SurfaceMediaSetLayerMovie(*movies, *layer, values, primitive == m_primitive);
            }
        }
    }
    record->sourceKind = kSourceKindMedia;
    record->sourceName = values.file;
    Report(kCodeMediaChosen);
    RepaintCanvas();
    Refresh();
    // The new texture keeps the update links the old one had.
    const struct
    {
        SurfaceControl box;
        bool noted;
        void (CSurfacePropPage::*click)();
    } links[] = {{kExternalUpdate, notedExternal, &CSurfacePropPage::OnExternalUpdateClicked},
                 {kVLUpdate, notedVL, &CSurfacePropPage::OnVLUpdateClicked},
                 {kShowInAltT, notedListed, &CSurfacePropPage::OnShowInAltTClicked}};
    for (const auto& link : links) {
        QCheckBox* box = c.Check(link.box);
        if (box->isChecked() != link.noted) {
            box->setChecked(link.noted);
            (this->*link.click)();
        }
    }
}

void CSurfacePropPage::RemoveSurfaceMovies()
{
    if (C3DObjectPrimitive* model = SurfaceMediaModel(m_primitive)) {
        orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
        for (orvia::MaterialLayer* layer : SurfaceMediaLayers(*model, m_surface, m_channel)) {
            if (movies)
                movies->CloseMovie(*layer);
            layer->movieOpen = false;
            layer->movieHeld = false;
        }
    } else {
        std::vector<CCharacterPrimitive*> characters;
        if (auto* target = m_primitive->GetTypeId() == orvia::ptype::Template3D
                               ? dynamic_cast<C3DTemplate*>(m_primitive)
                               : nullptr)
            characters = target->GetTextCharacters();
        else if (m_primitive->GetTypeId() == orvia::ptype::Character3D)
            characters.push_back(dynamic_cast<CCharacterPrimitive*>(m_primitive));
        // A character plays one movie, bound to a surface (counted from the
        // face) or to any (0).
        const auto surface = static_cast<uint32_t>(std::max(m_surface - 1, 0));
        for (CCharacterPrimitive* character : characters) {
            const orvia::ICharacterMovie* movie = character ? character->GetMovie() : nullptr;
            if (movie && (m_surface == 0 || movie->MovieWord() == surface || movie->MovieWord() == 0))
                character->SetMovie(nullptr);
        }
    }
    if (CNode* node = m_primitive->GetOwnerNode())
        node->UpdateStaticFlag();
    RepaintCanvas();
}

void CSurfacePropPage::ChoosePluginSource()
{
    SurfaceRecord* record = CurrentRecord();
    CNode* own = m_primitive ? m_primitive->GetOwnerNode() : nullptr;
    CSceneGraph* scene = own ? own->GetScene() : nullptr;
    if (!record || !scene || !SurfaceMediaTakesPlugins(m_primitive->GetTypeId())) {
        Refresh();
        return;
    }
    QStringList names;
    auto* output = dynamic_cast<orvia::IOutputTextureSources*>(m_primitive->GetFrameBuffer());
    if (output)
        names = output->AvailableSourceNames();
    std::vector<orvia::PluginTextureObject> objects;
    if (orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>())
        objects = host->ListTextureObjects();
    QString currentShown;
    for (const orvia::PluginTextureObject& object : objects) {
        names << object.displayName;
        if (record->sourceKind == kSourceKindPlugin && object.reference == record->sourceName)
            currentShown = object.displayName;
    }
    if (record->sourceKind == kSourceKindFrameBufferSource)
        currentShown = record->sourceName;
    if (names.isEmpty()) {
        SurfaceMediaMessage(kSurfaceMediaNoPlugins);
        Refresh();
        return;
    }
    orvia::ui::CSceneListDlg dialog(QString::fromLatin1(kSurfaceMediaPluginTitle), this);
    dialog.SetNames(names);
    if (!currentShown.isEmpty())
        dialog.SetChoice(currentShown);
    const QPoint corner = mapToGlobal(QPoint(0, m_controls->Swatch(kTextureSwatch)->geometry().top()));
    dialog.SetPosition(QRect(corner, QSize(0, 0)));
    if (dialog.exec() != QDialog::Accepted || dialog.Choice().isEmpty()) {
        Refresh();
        return;
    }
    // A scene plug-in object wins over a frame-buffer source of the same name.
    record->sourceKind = kSourceKindFrameBufferSource;
    record->sourceName = dialog.Choice();
    for (const orvia::PluginTextureObject& object : objects) {
        if (object.displayName == dialog.Choice()) {
            record->sourceKind = kSourceKindPlugin;
            record->sourceName = object.reference;
            break;
        }
    }
    Report(kCodeSourceChosen);
    RepaintCanvas();
    Refresh();
}

void CSurfacePropPage::AnnouncePluginSelection()
{
    orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>();
    if (!host)
        return;
    const SurfaceRecord* record = CurrentRecord();
    QString name;
    QString guid;
    if (record && record->sourceKind == kSourceKindPlugin)
        orvia::SplitNameAndGuid(record->sourceName, &name, &guid);
    // The object is found again by its name each time, so that an object
    // unloaded since is never reached.
    orvia::IPluginTextureSource* found = name.isEmpty() ? nullptr : host->FindPluginObjectByName(name);
    if (!m_announcedPlugin.isEmpty() && m_announcedPlugin != name) {
        if (orvia::IPluginTextureSource* previous = host->FindPluginObjectByName(m_announcedPlugin))
            previous->OnTextureSelection(QString(), m_surface, m_channel);
    }
    if (found)
        found->OnTextureSelection(guid, m_surface, m_channel);
    m_announcedPlugin = found ? name : QString();
}

void CSurfacePropPage::OnRefreshTexture()
{
    CFillButton* swatch = m_controls->Swatch(kTextureSwatch);
    const QString name = swatch->GetFillText();
    if (name.isEmpty())
        return;
    CTextureManager& textures = orvia::ServiceOrDefault<CTextureManager>();
    textures.Purge(name);
    if (m_primitive) {
        CNode* own = m_primitive->GetOwnerNode();
        orvia::BorrowedViewContext context(own ? own->GetScene() : nullptr);
        textures.FindImage(m_primitive, name, m_surface, m_channel);
        m_primitive->SetSurfaceStringW(kSurfaceMediaLoadFile, m_surface, m_channel, name);
    }
    swatch->SetTexture(QString(), kSurfaceMediaSwatchOwner, false);
    swatch->SetTexture(name, kSurfaceMediaSwatchOwner, false);
    RepaintCanvas();
}
