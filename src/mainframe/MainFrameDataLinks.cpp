// CMainFrame: the data-link update. Every object of a scene that is linked
// to a database takes its value from its data source (CDataLinkConnection):
// a 2D image its image file, a mesh its model path and the texture files of
// its linked layers, a 3D character the texture files of its linked layers,
// and every data-linked key of a node's transformations its value. It runs after each message read, on the command "Update DBLink
// Fields" and on the message of the same number (scripts, plug-ins, the
// playback event).

#include "mainframe/MainFrame.h"

#include "core/strings/StringConversions.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/DataLinkConnection.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "media/movie/MoviePrimitive.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "media/movie/MovieMgr.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <QElapsedTimer>

namespace orvia {

namespace {

// The element kind of a primitive's database links (its linked layers).
constexpr int32_t kDataLinkElements = 3;
constexpr uint32_t kFileQuestion = MB_OKCANCEL | MB_ICONWARNING | MB_TOPMOST;
// The value the data-link event carries for a scene: its play item's id,
// which scenes do not keep (the transition events send the same).
constexpr int32_t kNoPlayItemId = -1;

// A file problem of a linked object: OK goes on (0), Cancel stops (-1).
int32_t AskFileProblem(const QString& text, const QString& caption = QString())
{
    PromptRequest request = PromptRequest::FromType(text, kFileQuestion, IDOK);
    request.caption = caption;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request) == IDCANCEL ? CDataLinkConnection::kStopUpdate : 0;
}

QString TextureFolderOf(const QString& path)
{
    return CMovieMgr::IsMovieFileExtension(path) ? QStringLiteral("MOVIES") : QStringLiteral("IMAGES");
}

// The asset browser, when one is open, is told the bitmap font of a text
// region that took a linked value.
void TellDataLinkRegionFont(const CLegacyRowBased& region)
{
    IBrowserFrame* browser = Service<IBrowserFrame>();
    if (!browser)
        return;
    LOGFONTA font{};
    EFFPAR effects;
    region.TextFont(font, effects);
    if (const BitmapFontRecord* bitmap = effects.GetBitmapFontPointer())
        browser->ShowMessageFont(bitmap->FontName());
}

} // namespace

CDataLinkConnection& CMainFrame::DataLinks()
{
    if (!m_dataLinks)
        m_dataLinks = std::make_unique<CDataLinkConnection>();
    return *m_dataLinks;
}

int32_t CMainFrame::QueryDataLink(const QString& source, const QString& table, const QString& field, int32_t record,
                                  uint32_t options, QString* text)
{
    const std::lock_guard<std::recursive_mutex> lock(m_dataLinkLock);
    QString read;
    const int32_t result = DataLinks().Query({source, table, field, record, options}, &read);
    if (result == CDataLinkConnection::kRead && text)
        *text = read;
    return result;
}

int32_t CMainFrame::QueryDataLinkRecord(const ::DBLinkInfo& record, QString* text)
{
    if (record.nRecord <= 0 || record.szDataSource[0] == '\0')
        return CDataLinkConnection::kNotRead;
    return QueryDataLink(AnsiToWide(::DBLinkInfo::TextOf(record.szDataSource)),
                         AnsiToWide(::DBLinkInfo::TextOf(record.szTable)),
                         AnsiToWide(::DBLinkInfo::TextOf(record.szField)), record.nRecord,
                         static_cast<uint32_t>(record.nOption), text);
}

// The message names the scene by the id of the play item that holds it (0:
// the canvas's current scene), never by its address: an id no frame buffer
// holds any more updates nothing.
intptr_t CMainFrame::ServeUpdateDataLinks(MessageCall& call)
{
    const auto mode = static_cast<int32_t>(call.lParam);
    const auto itemId = static_cast<int32_t>(call.wParam);
    if (itemId == 0)
        return UpdateDataLinks(nullptr, mode);
    CSceneGraph* scene = SceneOfPlayItem(itemId);
    if (!scene) {
        CLogger::Instance().Log(3, "Automation", "DBLink update of scene %d: no frame buffer holds it", itemId);
        return 0;
    }
    return UpdateDataLinks(scene, mode);
}

CSceneGraph* CMainFrame::SceneOfPlayItem(int32_t itemId)
{
    CTimelineDoc* document = Document();
    IFrameBufferManager* buffers = document ? document->GetFrameBufferMgr() : nullptr;
    const QString id = QString::number(itemId);
    for (int32_t number = 0; buffers && number < buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(buffers->GetFrameBuffer(number));
        if (!buffer)
            continue;
        for (CSceneManager* manager : {buffer->GetCanvasSceneManager(), buffer->GetOutputSceneManager()}) {
            if (CPlayItem* item = manager ? manager->FindItemById(id) : nullptr)
                return item->GetScene();
        }
    }
    return nullptr;
}

void CMainFrame::UpdateDataLinksCommand()
{
    UpdateDataLinks(nullptr, kDataLinkScene);
}

int32_t CMainFrame::UpdateDataLinks(CSceneGraph* scene, int32_t mode)
{
    const std::lock_guard<std::recursive_mutex> lock(m_dataLinkLock);
    CLogger& log = CLogger::Instance();
    if (mode == kDataLinkSceneProxy) {
        // Automation scene proxies do not reach the main frame yet.
        log.Log(3, "Automation", "DBLink update of a scene proxy is not supported");
        return 0;
    }
    if (!scene) {
        CTimelineDoc* document = Document();
        scene = document ? document->GetCurrentScene() : nullptr;
    }
    if (!scene)
        return 0;
    if (PluginsTakeDataLinkUpdate(*scene)) {
        log.Log(3, "Automation", "DBLink update taken by a plugin");
        return 0;
    }
    CDataLinkConnection& links = DataLinks();
    links.SetWideMode(m_preferences->Get(PrefInt::UnicodeDbLink) != 0);
    QElapsedTimer elapsed;
    elapsed.start();
    const CNode::KeyLinkQuery keyQuery = [this](const KeyDBLink& link, QString* text) {
        return QueryDataLink(link.text1, link.text2, link.text3, link.number1, static_cast<uint32_t>(link.number2),
                             text);
    };
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && UpdatePrimitiveDataLinks(*primitive, node->GetNodeName()) < 0)
            break;
        if (node->UpdateKeyFrameDataLinks(keyQuery) < 0)
            break;
    }
    log.Log(1, "Automation", "DBLink complete (%lld ms)", static_cast<long long>(elapsed.elapsed()));
    // The next update connects again and retries the sources that failed.
    QueryDataLink(QString(), QString(), QString(), 0, 0, nullptr);
    return 0;
}

bool CMainFrame::PluginsTakeDataLinkUpdate(CSceneGraph& scene)
{
    CTimelineDoc* document = Document();
    if (document && document->GetCurrentScene() == &scene)
        return View().RouteCommandToPlugins(cmd::ID_UPDATE_DBLINK_FIELDS);
    IMainFramePlugins* plugins = Service<IMainFramePlugins>();
    if (!plugins)
        return false;
    const ISceneOutput* output = scene.GetFrameBuffer();
    return Succeeded(plugins->FireDBLink(output ? output->GetNumber() : 0, kNoPlayItemId));
}

int32_t CMainFrame::UpdatePrimitiveDataLinks(CPrimitive& primitive, const QString& nodeName)
{
    if (auto* window = dynamic_cast<CWindow2D*>(&primitive))
        return UpdateTextRegionLinks(*window);
    if (auto* movie = dynamic_cast<CMoviePrimitive*>(&primitive))
        return UpdateMovieLink(*movie);
    if (auto* textTemplate = dynamic_cast<C3DTemplate*>(&primitive))
        return UpdateTemplateLink(*textTemplate, nodeName);
    if (auto* character = dynamic_cast<CCharacterPrimitive*>(&primitive))
        return UpdateCharacterTextureLinks(*character);
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(&primitive)) {
        ::DBLinkInfo record;
        if (!image->GetDataLink(&record))
            return 0;
        QString value;
        const int32_t read = QueryDataLinkRecord(record, &value);
        if (read != CDataLinkConnection::kRead)
            return read;
        if (UpdateImageObject(image, value) != 0)
            return AskFileProblem(QStringLiteral("DBLink Error: Image File Not Found!\n\n") + value);
        return 0;
    }
    if (UpdateOwnDataLink(primitive, nodeName) < 0)
        return CDataLinkConnection::kStopUpdate;
    return UpdateTextureDataLinks(primitive, nodeName);
}

int32_t CMainFrame::UpdateTextRegionLinks(CWindow2D& window)
{
    // The regions after the window's own text: its templates, from the first.
    for (CLegacyRowBased* region = window.GetNextTemplate(nullptr, nullptr, 0, nullptr); region;
         region = window.GetNextTemplate(region, nullptr, 0, nullptr)) {
        if (!region->HasDataLink())
            continue;
        window.LegacyWindow().SetUpAutoFollow(region);
        QString text;
        const int32_t read = QueryDataLink(AnsiToWide(region->DataSource()), AnsiToWide(region->LinkTable()),
                                           AnsiToWide(region->LinkColumn()), region->LinkRecord(),
                                           static_cast<uint32_t>(region->LinkWord()), &text);
        if (read < 0)
            return read;
        if (read != CDataLinkConnection::kRead)
            continue;
        TellDataLinkRegionFont(*region);
        window.SetTemplateText(region, text, 0);
    }
    return 0;
}


int32_t CMainFrame::UpdateMovieLink(CMoviePrimitive& movie)
{
    ::DBLinkInfo record;
    if (!movie.GetDataLink(&record))
        return 0;
    QString path;
    const int32_t read = QueryDataLinkRecord(record, &path);
    if (read != CDataLinkConnection::kRead)
        return read;
    if (View().UpdateMovie(movie, path) != 0)
        return AskFileProblem(QStringLiteral("DBLink Error: Movie File Not Found!\n\n") + path);
    return 0;
}

int32_t CMainFrame::UpdateCharacterTextureLinks(CCharacterPrimitive& character)
{
    for (int32_t surface = 0; surface < CharacterSurfaces::kSurfaceCount; ++surface) {
        for (SurfaceLayer* layer = character.Surfaces().Surface(surface); layer; layer = layer->next.get()) {
            ::DBLinkInfo record;
            if (!layer->GetDataLink(&record))
                continue;
            QString path;
            const int32_t read = QueryDataLinkRecord(record, &path);
            if (read < 0)
                return read;
            // The layer's file is kept in the narrow code page it is stored in.
            if (read != CDataLinkConnection::kRead || AnsiToWide(WideToAnsi(path)) == layer->fileName)
                continue;
            if (!ResolveAssetPath(path, TextureFolderOf(path))) {
                if (AskFileProblem(QStringLiteral("DBLink Error: Texture File Not Found!\n\n") + path) < 0)
                    return CDataLinkConnection::kStopUpdate;
                continue;
            }
            // Taken before: the layer already shows it.
            if (path != layer->fileName)
                character.TakeLinkedTexture(surface, *layer, path);
        }
    }
    return 0;
}

int32_t CMainFrame::UpdateTemplateLink(C3DTemplate& textTemplate, const QString& nodeName)
{
    ::DBLinkInfo record;
    if (!textTemplate.GetDataLink(&record))
        return 0;
    QString text;
    const int32_t read = QueryDataLinkRecord(record, &text);
    if (read != CDataLinkConnection::kRead)
        return read;
    textTemplate.ReplaceText(text);
    CLogger::Instance().Log(1, "Automation", "Updated 3D Template \"%s\" with string of length %d",
                            nodeName.toUtf8().constData(), static_cast<int>(text.size()));
    CNode* node = textTemplate.GetOwnerNode();
    if (CSceneGraph* scene = textTemplate.GetSceneGraph(); scene && node)
        scene->QueueName(QString::fromStdString(node->GetDescription(true)));
    return 0;
}

int32_t CMainFrame::UpdateOwnDataLink(CPrimitive& primitive, const QString& nodeName)
{
    ::DBLinkInfo record;
    if (!primitive.GetDataLink(&record))
        return 0;
    QString path;
    const int32_t read = QueryDataLinkRecord(record, &path);
    if (read != CDataLinkConnection::kRead)
        return read;
    const bool found = ResolveAssetPath(path, QStringLiteral("3D Objects"));
    if (found && path == primitive.GetElementTextW(&primitive))
        return 0;
    if (!found || !primitive.UpdateElementW(&primitive, path))
        return AskFileProblem(path, QStringLiteral("DBLink Error: File Not Found!"));
    CLogger::Instance().Log(1, "Automation", "DBLink Update to '%s' : %s", nodeName.toUtf8().constData(),
                            path.toUtf8().constData());
    return 0;
}

int32_t CMainFrame::UpdateTextureDataLinks(CPrimitive& primitive, const QString& nodeName)
{
    int32_t position = 0;
    for (void* element = primitive.GetNextElement(nullptr, kDataLinkElements); element;
         element = primitive.GetNextElement(element, kDataLinkElements), ++position) {
        ::DBLinkInfo record;
        if (primitive.GetNextDataLink(position, &record, 0) == 0)
            break;
        QString path;
        const int32_t read = QueryDataLinkRecord(record, &path);
        if (read < 0)
            return read;
        if (read != CDataLinkConnection::kRead)
            continue;
        if (!ResolveAssetPath(path, TextureFolderOf(path))) {
            if (AskFileProblem(QStringLiteral("DBLink Error: Texture File Not Found!\n\n") + path) < 0)
                return CDataLinkConnection::kStopUpdate;
            continue;
        }
        if (path == primitive.GetElementTextW(element))
            continue;
        primitive.UpdateElementW(element, path);
        CLogger::Instance().Log(1, "Automation", "DBLink Update to '%s' : %s", nodeName.toUtf8().constData(),
                                path.toUtf8().constData());
    }
    return 0;
}

} // namespace orvia
