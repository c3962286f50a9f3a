#include "xmltemplates/builder/SceneBuilder.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "pel/xml/Element.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "xmltemplates/builder/DescriptionReader.h"
#include "xmltemplates/builder/DescriptionTexts.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <array>

namespace orvia {
// The application's main frame, there from start-up to close.
class CMainFrame;
}

namespace orvia::xmltemplates {

namespace {

constexpr char kSceneBuilderChannel[] = "SceneBuilder";
constexpr int32_t kSceneBuilderWarningLevel = 1;

// The texts of result codes 0 to 29; 1 has none of its own.
constexpr std::array<const char*, 30> kSceneBuilderCodeTexts = {
    "XML Update completed successfully",
    nullptr,
    "Attempt to autocreate failed",
    "Failed to get an internal pointer from Orvia",
    "Frame buffer specified (or implied) could not be resolved",
    "Scene specified (or implied) could not be resolved",
    "Transition specified (or implied) could not be resolved",
    "Node specified (or implied) could not be resolved",
    "Image specified (or implied) could not be resolved",
    "2D Text Window specified (or implied) could not be resolved",
    "2D Template specified (or implied) could not be resolved",
    "Movie specified (or implied) could not be resolved",
    "Font for 2D Text Window or Template specified (or implied) could not be resolved",
    "Crawl specified (or implied) could not be resolved",
    "Event specified (or implied) could not be resolved",
    "Failed to create 2nd pass of XML Parse Tree",
    "Failed to create/resolve scene in 2nd pass of XML Parse",
    "Failed to create/resolve transition in 2nd pass of XML Parse",
    "Failed to create/resolve node in 2nd pass of XML Parse",
    "Failed to create/resolve image in 2nd pass of XML Parse",
    "Failed to create/resolve keyframe in 2nd pass of XML Parse",
    "Failed to create/resolve 2D Text window in 2nd pass of XML Parse",
    "Failed to create/resolve 2D Template in 2nd pass of XML Parse",
    "Failed to create/resolve Movie in 2nd pass of XML Parse",
    "Failed to create/resolve Crawl in 2nd pass of XML Parse",
    "Failed to create/resolve Event in 2nd pass of XML Parse",
    "Primitive/Node type given is unknown",
    "Node exists in the scene, and the type specified (or implied) by XML is different",
    "Import of an image failed",
    "Load of a movie failed",
};

} // namespace

CSceneBuilder::CSceneBuilder(pel::CElement* document, CTimelineDoc* canvas)
    : m_pXmlRoot(document), m_pCanvasDoc(canvas)
{
    if (m_pXmlRoot)
        m_pXmlRoot->AddRef();
}

CSceneBuilder::~CSceneBuilder()
{
    if (m_pXmlRoot)
        m_pXmlRoot->Release();
}

QString CSceneBuilder::ErrorCodeText(int32_t code)
{
    if (code == kNotBuilt)
        return QStringLiteral("BuildScene() not Called.  (XML might be invalid.)");
    if (code < 0 || code >= static_cast<int32_t>(kSceneBuilderCodeTexts.size()) ||
        !kSceneBuilderCodeTexts[static_cast<size_t>(code)])
        return QStringLiteral("Unknown Error");
    return QString::fromLatin1(kSceneBuilderCodeTexts[static_cast<size_t>(code)]);
}

QString CSceneBuilder::GetErrorString() const
{
    const QString text = ErrorCodeText(m_nErrorCode);
    if (m_strErrorDetail.isEmpty())
        return text + QStringLiteral(" (No node specified)");
    return text + QStringLiteral(": ") + m_strErrorDetail;
}

void CSceneBuilder::RecordError(int32_t code, const QString& detail)
{
    if (m_nErrorCode == kNotBuilt)
        m_nErrorCode = code;
    if (m_strErrorDetail.isEmpty())
        m_strErrorDetail = detail;
}

void CSceneBuilder::LogNodeWarning(const QString& nodeText, int32_t code) const
{
    const QString line = QStringLiteral("Encountered warning in node %1: %2").arg(nodeText, ErrorCodeText(code));
    CLogger::Instance().LogToChannel(line.toStdString(), kSceneBuilderChannel, kSceneBuilderWarningLevel);
}

CFrameBufferMgr* CSceneBuilder::FrameBuffers() const
{
    return m_pCanvasDoc ? dynamic_cast<CFrameBufferMgr*>(m_pCanvasDoc->GetFrameBufferMgr()) : nullptr;
}

bool CSceneBuilder::HasMainWindow()
{
    return Service<CMainFrame>() != nullptr;
}

bool CSceneBuilder::BuildScene()
{
    m_nErrorCode = kNotBuilt;
    m_strErrorDetail.clear();
    // A parsed document holds its root element as its first child.
    if (m_pXmlRoot) {
        if (pel::CElement* root = m_pXmlRoot->GetChildElement(0)) {
            m_pXmlRoot->Release();
            m_pXmlRoot = root;
        }
    }
    if (!m_pXmlRoot || !m_pCanvasDoc) {
        RecordError(kUnknownError, DescribeFrameBuffer(nullptr, kNoLocation));
        return false;
    }

    CFrameBufferMgr* frameBuffers = FrameBuffers();
    CDescriptionReader::Defaults defaults;
    defaults.currentFrameBuffer = frameBuffers ? frameBuffers->GetCurrentNumber() : 0;
    defaults.currentScene = [frameBuffers](int32_t number, int32_t* id, QString* name) {
        CFrameBuffer* buffer = frameBuffers ? frameBuffers->FindFrameBuffer(number) : nullptr;
        CPlayItem* item = buffer ? buffer->GetCurrentItem() : nullptr;
        *id = item ? item->GetId() : -1;
        *name = item ? item->GetName() : QString();
    };
    m_pDescription = CDescriptionReader(std::move(defaults)).ReadFrameBuffer(*m_pXmlRoot);

    const bool built = ResolveFrameBuffer(m_pDescription.get());
    // The views hear once that their message changed.
    m_pCanvasDoc->UpdateAllViews(nullptr, hint::Pack(hint::kUpdatesResumed, 1), nullptr);
    if (built)
        m_nErrorCode = kSucceeded;
    return built;
}

} // namespace orvia::xmltemplates
