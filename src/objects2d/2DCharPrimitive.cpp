#include "objects2d/2DCharPrimitive.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/GLHeaders.h"
#include "platform/codepages/CodePage.h"
#include "render/Dib.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <cstring>

namespace {

namespace e2d = orvia::engine2d;

// Centre keys: the key arguments the node's centre is set with.
constexpr int32_t kKeyInterpolation = -1;
constexpr uint32_t kKeyFlags = 1;

int32_t HeaderInt32(const std::array<uint8_t, C2DCharPrimitive::kBitmapHeaderSize>& header, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, header.data() + offset, sizeof value);
    return value;
}

int16_t HeaderInt16(const std::array<uint8_t, C2DCharPrimitive::kBitmapHeaderSize>& header, size_t offset)
{
    int16_t value = 0;
    std::memcpy(&value, header.data() + offset, sizeof value);
    return value;
}

// Bytes of the rows of a bitmap (each row padded to 4 bytes).
size_t RowBytes(int32_t width, int32_t bitCount)
{
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

std::unique_ptr<CPrimitive> MakeCharPrimitive(int32_t, int32_t)
{
    return std::make_unique<C2DCharPrimitive>();
}

// The image readers' merge-layers switch for one read: set for a file of
// several layers, cleared for any other; cleared again afterwards.
class MergeLayersScope
{
public:
    explicit MergeLayersScope(bool merge) { CDib::m_bMergeLayers.store(merge); }
    ~MergeLayersScope() { CDib::m_bMergeLayers.store(false); }
    MergeLayersScope(const MergeLayersScope&) = delete;
    MergeLayersScope& operator=(const MergeLayersScope&) = delete;
};

// A picture named in a text window's rich text, loaded into a 2D image that
// the window embeds (named after the object, at the picture's own size).
std::unique_ptr<CPrimitive> LoadEmbeddedPicture(const QString& file, const QString& objectName, bool mergeLayers,
                                                int32_t* width, int32_t* height)
{
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetKeepSize(false);
    // The picture is read now, outside any scene (the window embeds it
    // before it is shown), from the media folder of images when the path
    // is not found as given.
    QString path = file;
    if (!orvia::ImageHostResolvePath(path, QStringLiteral("IMAGES")))
        return nullptr;
    // A layered picture is merged into one when asked; a file that cannot
    // be read counts no layers and fails in the read below.
    const MergeLayersScope merge(mergeLayers && CDib::MultipleLayerFile(path, nullptr, nullptr, 0) > 1);
    if (!image->SetImageFile(path, true))
        return nullptr;
    image->C2DTextImage::SetName(orvia::Utf16ToCp1252(objectName, nullptr).c_str());
    image->GetFirstImageSize(width, height);
    return image;
}

// Saves the GL viewport and puts it back.
class ViewportScope
{
public:
    explicit ViewportScope(CGL& gl) : m_gl(gl) { m_gl.GetIntegerv(GL_VIEWPORT, m_saved); }
    ~ViewportScope() { m_gl.Viewport(m_saved[0], m_saved[1], m_saved[2], m_saved[3]); }
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;

private:
    CGL& m_gl;
    int32_t m_saved[4] = {0, 0, 0, 0};
};

} // namespace

int32_t C2DCharPrimitive::TextureBitmap::Width() const
{
    return HeaderInt32(header, 4);
}

int32_t C2DCharPrimitive::TextureBitmap::Height() const
{
    return HeaderInt32(header, 8);
}

int32_t C2DCharPrimitive::TextureBitmap::BitCount() const
{
    return HeaderInt16(header, 14);
}

C2DCharPrimitive::C2DCharPrimitive() : CPrimitive(true)
{
    Construct();
}

C2DCharPrimitive::C2DCharPrimitive(CMyElementObj* element, CWindow2D* window) : CPrimitive(true)
{
    Construct();
    BeginAnimating(element, window);
}

C2DCharPrimitive::~C2DCharPrimitive()
{
    // The texture goes with the primitive: at once on a context of the share
    // group, else through the deferred-deletion queue.
    orvia::ReleaseTexturesOf(m_textureMaker, &m_nTextureName, 1);
}

void C2DCharPrimitive::Construct()
{
    SetTypeId(orvia::ptype::AnimatedElement);
    SetRenderPassMask(orvia::ptype::kMaskAnimatedElement);
    SetLighting(false);
    SetDepthTest(true);
    SetDepthWrite(false);
}

void C2DCharPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AnimatedElement, &MakeCharPrimitive);
    // The pictures placed in the text flow are 2D images.
    CWindow2D::SetImageLoader(&LoadEmbeddedPicture);
}

bool C2DCharPrimitive::GetFontAndEffect(LOGFONTA* font, EFFPAR* effects) const
{
    if (!m_pElement || !m_pWindow)
        return false;
    if (m_pElement->Kind() == e2d::kElementCharacter)
        return m_pWindow->LegacyWindow().DisplayData().GetFontEffect(m_pElement, font, effects);
    if (m_pElement->Kind() != e2d::kElementRowBased)
        return false;
    const CLegacyRowBased* rowBased = static_cast<const CLegacy2DElement*>(m_pElement)->RowBased();
    if (!rowBased)
        return false;
    const bool own = rowBased->HasOwnFont();
    if (!own && !rowBased->HasDefaultFont())
        return false;
    if (font)
        *font = own ? rowBased->Font() : rowBased->DefaultFont();
    if (effects)
        *effects = own ? rowBased->Effects() : rowBased->DefaultEffects();
    return true;
}

void C2DCharPrimitive::BeginAnimating(CMyElementObj* element, CWindow2D* window)
{
    m_pWindow = window;
    m_pElement = element;
    m_bCentreOnRow = true;
    if (m_pElement)
        m_pElement->AnimationMode(true);
}

CMyElementObj* C2DCharPrimitive::SetElement(CMyElementObj* element)
{
    m_pElement = element;
    if (m_pElement && m_pWindow && m_pElement->Kind() == e2d::kElementCharacter) {
        const CMyDisplayData* data = &m_pWindow->LegacyWindow().DisplayData();
        m_nFontId = static_cast<const CMyCharObj*>(m_pElement)->CALFontID();
        m_anElementPos = {m_pElement->GetX(data), m_pElement->GetY(data)};
    }
    return m_pElement;
}

bool C2DCharPrimitive::InObjectTextureContext() const
{
    CGL* current = GL(ContextTypeCurrent);
    return current && current == GL(ContextTypePBuf);
}

float C2DCharPrimitive::GetQuadWidth(bool objectTexture) const
{
    return (objectTexture || InObjectTextureContext()) ? m_afTexQuadSize[0] : m_afQuadSize[0];
}

float C2DCharPrimitive::GetQuadHeight(bool objectTexture) const
{
    return (objectTexture || InObjectTextureContext()) ? m_afTexQuadSize[1] : m_afQuadSize[1];
}

// ---------------------------------------------------------------------------
// Measuring

bool C2DCharPrimitive::Prepare()
{
    if (m_bFirstPrepare && orvia::CurrentContextType() != ContextTypeZarn) {
        m_bFirstPrepare = false;
        if (!CPrimitive::Prepare())
            return false;
    }
    if (!m_pWindow || !m_pElement || !GetOwnerNode())
        return false;
    switch (m_pElement->Kind()) {
    case e2d::kElementCharacter:
        m_pWindow->UpdateEmbeddedElements(m_pElement);
        return MeasureCharElement();
    case e2d::kElementImage: {
        m_pWindow->UpdateEmbeddedElements(m_pElement);
        const e2d::Rect32 rect = m_pElement->GetRect(&m_pWindow->LegacyWindow().DisplayData());
        return SetPositionFromWindowRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    case e2d::kElementRowBased:
        // A template is drawn from its composed texture bitmap.
        BuildRowTexture(true);
        return m_pTexture != nullptr;
    default:
        return true;
    }
}

void C2DCharPrimitive::Reload()
{
    if (!m_pWindow || !m_pElement || !m_pWindow->LegacyWindow().DisplayData().ElementList().FindAnimatedElement(m_pElement))
        return;
    if (m_pElement->IsDeleted())
        m_pElement->DeSetDelFlag(&m_pWindow->LegacyWindow().DisplayData());
    if (m_pElement->Kind() == e2d::kElementRowBased) {
        BuildRowTexture(false);
        return;
    }
    if (m_pElement->Kind() != e2d::kElementCharacter)
        return;
    const CMyDisplayData* data = &m_pWindow->LegacyWindow().DisplayData();
    const auto* character = static_cast<const CMyCharObj*>(m_pElement);
    const std::array<int32_t, 2> position = {character->GetX(data), character->GetY(data)};
    if (character->CALFontID() != m_nFontId || position != m_anElementPos) {
        // Measured again by the next prepare.
        m_afQuadSize = {0.0f, 0.0f};
        m_afTexQuadSize = {0.0f, 0.0f};
        m_bFirstPrepare = false;
    }
}

void C2DCharPrimitive::OnLeavingScene(bool, bool)
{
    if (!m_pWindow || !m_pElement)
        return;
    CMyDisplayData& data = m_pWindow->LegacyWindow().DisplayData();
    if (data.ElementList().FindAnimatedElement(m_pElement) && m_pElement->AnimationMode() && !m_pElement->IsDeleted())
        m_pElement->SetDelFlag(&data);
}

bool C2DCharPrimitive::GetStringValue(int32_t property, int32_t, std::string* value)
{
    if (property == kTextureNameProperty && value)
        value->clear();
    return false;
}

QString C2DCharPrimitive::GetOwnerDescription() const
{
    if (!m_pWindow)
        return CPrimitive::GetOwnerDescription();
    return QStringLiteral("owned by %1").arg(m_pWindow->GetName());
}

bool C2DCharPrimitive::MeasureCharElement()
{
    if (!m_pWindow || !m_pElement || m_pElement->Kind() != e2d::kElementCharacter)
        return false;
    CMyDisplayData& data = m_pWindow->LegacyWindow().DisplayData();
    const auto* character = static_cast<const CMyCharObj*>(m_pElement);
    CCacheChar glyph;
    float quad[8] = {};
    if (!CWindow2D::GetCachedCharQuad(&glyph, character, data, quad, GL(ContextTypeCurrent)))
        return false;
    m_nFontId = character->CALFontID();
    m_anElementPos = {character->GetX(&data), character->GetY(&data)};
    const double aspect = character->PixelAspectScale(&data);
    return SetPositionFromWindowRect(quad[0] * aspect, quad[1], quad[2] * aspect, quad[3]);
}

bool C2DCharPrimitive::RowSpan(double* top, double* bottom) const
{
    // The element's row in the window: its top, and its height below it.
    const CMyDisplayData& data = m_pWindow->LegacyWindow().DisplayData();
    const CMyElementRow* row = data.GetRow(static_cast<uint16_t>(m_pElement->Line()));
    if (!row)
        return false;
    *top = row->GetRowStartPos().y;
    *bottom = *top + row->Height();
    return *top != *bottom;
}

bool C2DCharPrimitive::KeepsTemplateCentre(CNode& node) const
{
    // A template's centre set by hand (both keys at the start) stays.
    if (!m_pElement || m_pElement->Kind() != e2d::kElementRowBased)
        return false;
    CTransformation* transformation = node.GetTransformation();
    if (!transformation)
        return false;
    const int32_t relative = node.GetStartFrame() - transformation->GetStart();
    return transformation->FindKey(orvia::attr::XCenter, relative) != nullptr
        && transformation->FindKey(orvia::attr::YCenter, relative) != nullptr;
}

bool C2DCharPrimitive::SetPositionFromWindowRect(double left, double top, double right, double bottom)
{
    CNode* node = GetOwnerNode();
    CGL* gl = GL(ContextTypeCurrent);
    if (!node || !m_pWindow || !gl)
        return false;
    const bool objectTexture = InObjectTextureContext();
    std::array<float, 2>& size = objectTexture ? m_afTexQuadSize : m_afQuadSize;
    std::array<float, 2>& offset = objectTexture ? m_afTexQuadOffset : m_afQuadOffset;

    ViewportScope viewport(*gl);
    const CS raster = GetOutputRect();
    int32_t width = raster.width;
    if (!m_pWindow->HasLegacyFonts() && raster.aspectDenominator != 0)
        width = static_cast<int32_t>(static_cast<int64_t>(width) * raster.aspectNumerator / raster.aspectDenominator);
    gl->Viewport(0, 0, width, raster.height);

    // The depth of the canvas plane, then the two corners at that depth.
    double objX = 0.0;
    double objY = 0.0;
    double objZ = -2.0;
    double winX = 0.0;
    double winY = 0.0;
    double depth = 0.0;
    if (!m_pWindow->ProjectPoint(0, &objX, &objY, &objZ, &winX, &winY, &depth))
        return false;
    constexpr int32_t kUnproject = CWindow2D::kProjectToObject | CWindow2D::kProjectGivenDepth;
    double cornerX[2] = {left, right};
    double cornerY[2] = {top, bottom};
    double objectX[2] = {};
    double objectY[2] = {};
    for (int i = 0; i < 2; ++i) {
        double z = depth;
        double unusedZ = 0.0;
        if (!m_pWindow->ProjectPoint(kUnproject, &objectX[i], &objectY[i], &unusedZ, &cornerX[i], &cornerY[i], &z))
            return false;
    }
    offset = {static_cast<float>(objectX[0]), static_cast<float>(objectY[1])};
    size = {static_cast<float>(objectX[1] - objectX[0]), static_cast<float>(objectY[0] - objectY[1])};

    // The node turns and scales about the quad's middle (keyed only for the
    // normal pair); centred on its row, about the middle of the row instead.
    if (!objectTexture && !KeepsTemplateCentre(*node)) {
        const int32_t start = node->GetStartFrame();
        double centreY = size[1] * 0.5;
        double rowTop = 0.0;
        double rowBottom = 0.0;
        if (m_bCentreOnRow && m_pElement && m_pElement->Kind() != e2d::kElementRowBased
            && RowSpan(&rowTop, &rowBottom)) {
            double topY = 0.0;
            double bottomY = 0.0;
            double x = 0.0;
            double unusedZ = 0.0;
            double z = depth;
            double atX = 0.0;
            const bool top = m_pWindow->ProjectPoint(kUnproject, &x, &topY, &unusedZ, &atX, &rowTop, &z);
            z = depth;
            atX = 0.0;
            const bool bottom = m_pWindow->ProjectPoint(kUnproject, &x, &bottomY, &unusedZ, &atX, &rowBottom, &z);
            if (top && bottom)
                centreY = (topY + bottomY) * 0.5 - offset[1];
        }
        node->SetKeyFrame(orvia::attr::XCenter, start, size[0] * 0.5, kKeyInterpolation, kKeyFlags, nullptr, false);
        node->SetKeyFrame(orvia::attr::YCenter, start, centreY, kKeyInterpolation, kKeyFlags, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZCenter, start, 0.0, kKeyInterpolation, kKeyFlags, nullptr, false);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Record

void C2DCharPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void C2DCharPrimitive::StoreRecord(CArchive& ar)
{
    ar << kRecordVersion;
    ar << m_afQuadSize[0] << m_afQuadSize[1];
    ar << m_afQuadOffset[0] << m_afQuadOffset[1];
    ar << static_cast<uint32_t>(m_pTexture ? 1 : 0);
    if (m_pTexture) {
        ar.Write(m_pTexture->header.data(), kBitmapHeaderSize);
        ar.Write(m_pTexture->bits.data(), static_cast<uint32_t>(m_pTexture->bits.size()));
    }
    ar << m_dRowScale;
    ar << static_cast<uint32_t>(m_bCentreOnRow ? 1 : 0);
}

void C2DCharPrimitive::LoadRecord(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    float ignored = 0.0f;
    ar >> ignored >> ignored;   // measured again
    m_afQuadSize = {0.0f, 0.0f};
    ar >> m_afQuadOffset[0] >> m_afQuadOffset[1];
    uint32_t withTexture = 0;
    ar >> withTexture;
    m_pTexture = withTexture != 0 ? ReadTexture(ar) : nullptr;
    m_dRowScale = 1.0;
    if (version >= 2)
        ar >> m_dRowScale;
    m_bCentreOnRow = false;
    if (version >= 3) {
        uint32_t centre = 0;
        ar >> centre;
        m_bCentreOnRow = centre != 0;
    }
    m_bFirstPrepare = false;
    m_bTextureDirty = true;
}

std::unique_ptr<C2DCharPrimitive::TextureBitmap> C2DCharPrimitive::ReadTexture(CArchive& ar)
{
    auto texture = std::make_unique<TextureBitmap>();
    if (ar.Read(texture->header.data(), kBitmapHeaderSize) != kBitmapHeaderSize)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // Only the bitmaps this primitive composes can be read: their rows'
    // length follows from the header, so anything else would lose the
    // rest of the record.
    // A header that says it is longer than the 40 bytes read (a later
    // bitmap header) would put its rest where the rows are expected.
    if (HeaderInt32(texture->header, 0) != static_cast<int32_t>(kBitmapHeaderSize))
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    const int32_t width = texture->Width();
    const int32_t height = texture->Height();
    const int32_t bitCount = texture->BitCount();
    const bool sizeOk = width >= 1 && width <= kMaxTextureSide && height >= 1 && height <= kMaxTextureSide;
    if (!sizeOk || (bitCount != 24 && bitCount != 32))
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    texture->bits.resize(RowBytes(width, bitCount) * static_cast<size_t>(height));
    if (ar.Read(texture->bits.data(), static_cast<uint32_t>(texture->bits.size())) != texture->bits.size())
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    return texture;
}
