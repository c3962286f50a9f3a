#include "output/sdboard/transfer/CrawlRollTransfer.h"

#include "gl/CS.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/ActiveCanvasViewSize.h"
#include "output/ports/MainStatusLine.h"
#include "output/ports/OutputCanvasView.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/transfer/TransferFiles.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "render/PixelBlock.h"
#include "render/ResizePixels.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace orvia {

namespace {

constexpr double kTransferAlphaMax = 255.0;

// The window's own scale, 1 when it has none.
double TransferScaleOr1(float scale)
{
    return scale > 0.0f ? static_cast<double>(scale) : 1.0;
}

// The canvas view's render context, current while the transfer runs.
class TransferContextScope
{
public:
    explicit TransferContextScope(IOutputCanvasView* view) : m_view(view), m_current(view && view->MakeCurrent(true)) {}
    ~TransferContextScope()
    {
        if (m_current)
            m_view->MakeCurrent(false);
    }
    TransferContextScope(const TransferContextScope&) = delete;
    TransferContextScope& operator=(const TransferContextScope&) = delete;

private:
    IOutputCanvasView* m_view;
    bool m_current;
};

} // namespace

CCrawlRollTransfer::CCrawlRollTransfer(CBlixInterface& board, const PathService& paths) : m_board(board), m_paths(paths) {}

CWindow2D* CCrawlRollTransfer::FindWindow(CSceneGraph& scene, int32_t kind)
{
    const int32_t wanted = kind == CBlixInterface::kTransferRoll ? CWindow2D::kRoll : CWindow2D::kCrawl;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        if (window && window->IsVisible() && window->GetKind() == wanted)
            return window;
    }
    return nullptr;
}

void CCrawlRollTransfer::PremultiplyBgra(const uint8_t* source, size_t pixels, uint8_t* destination)
{
    for (size_t i = 0; i < pixels; ++i, source += 4, destination += 4) {
        const double alpha = source[3] / kTransferAlphaMax;
        destination[0] = static_cast<uint8_t>(source[2] * alpha);
        destination[1] = static_cast<uint8_t>(source[1] * alpha);
        destination[2] = static_cast<uint8_t>(source[0] * alpha);
        destination[3] = source[3];
    }
}

TransferGlyph CCrawlRollTransfer::CharacterGlyph(CMyCharObj& character, CMyDisplayData& data, double scale)
{
    TransferGlyph glyph;
    std::vector<uint32_t> bits;
    int32_t width = 0;
    int32_t height = 0;
    if (!data.DrawCachedChar(character, bits, width, height) || width < 1 || height < 1
        || bits.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return glyph;
    return ScaleGlyph(bits.data(), width, height, scale);
}

TransferGlyph CCrawlRollTransfer::ScaleGlyph(const uint32_t* bits, int32_t width, int32_t height, double scale)
{
    TransferGlyph glyph;
    glyph.height = height;
    glyph.width = static_cast<int32_t>(std::nearbyint(width * scale));
    if (glyph.width < 1 || height < 1) {
        glyph.height = 0;
        glyph.width = 0;
        return glyph;
    }
    std::vector<uint8_t> scaled(static_cast<size_t>(glyph.width) * static_cast<size_t>(height) * 4, 0);
    // A glyph below 2 pixels on a side cannot be rescaled: its record is
    // written clear, as large as its header says.
    if (ResizePixelsRect(scaled.data(), glyph.width, height, reinterpret_cast<const uint8_t*>(bits), width, height, 4)
        != 0)
        return glyph;
    glyph.rgba.resize(scaled.size());
    PremultiplyBgra(scaled.data(), scaled.size() / 4, glyph.rgba.data());
    return glyph;
}

TransferGeometryInput CCrawlRollTransfer::GeometryInput(CWindow2D& window, int32_t kind) const
{
    TransferGeometryInput input;
    input.roll = kind == CBlixInterface::kTransferRoll;
    input.lines = m_board.Is625Lines() ? CBlixInterface::kLines625 : CBlixInterface::kLines525;
    CFrameBuffer* owner = m_board.GetOwner();
    CS canvas;
    if (!owner || !owner->GetLayoutCanvas(&canvas))
        canvas = CS::ForSize(CTransferGeometry::kRasterWidth, input.lines);
    // The active canvas view's client area; without one, a view showing the
    // canvas at its own size.
    input.viewWidth = canvas.width;
    input.viewHeight = canvas.height;
    if (const IActiveCanvasViewSize* view = Service<IActiveCanvasViewSize>())
        view->GetClientSize(&input.viewWidth, &input.viewHeight);
    input.canvasWidth = canvas.width;
    input.canvasHeight = canvas.height;
    input.aspectNumerator = canvas.aspectNumerator;
    input.aspectDenominator = canvas.aspectDenominator;
    const std::array<float, 4> scales = window.GetViewScales();
    input.scaleX = TransferScaleOr1(scales[0]);
    input.scaleY = TransferScaleOr1(scales[1]);
    const CWindow2D::Rect32& rendered = window.GetCanvasRect();
    const CWindow2D::Rect32& placed = window.GetWindowRect();
    input.originX = rendered.left;
    input.renderedLeft = rendered.left;
    input.renderedTop = rendered.top;
    input.windowLeft = placed.left;
    input.windowTop = placed.top;
    input.windowRight = placed.right;
    input.windowBottom = placed.bottom;
    return input;
}

void CCrawlRollTransfer::PlaceCharacter(CMyCharObj& character, const CMyElementObj& standIn, CMyDisplayData& data,
                                        CTransferFileWriter& writer, double scale, bool inTemplate)
{
    TransferElement element;
    const CMyFontEffect* font = data.FontEntry(character.CALFontID());
    element.edge = font && font->m_effects.IsAnyEdgeToTheLeft();
    element.key = static_cast<uint32_t>(character.Code()) | (element.edge ? CTransferFileWriter::kEdgeBit : 0u);
    element.style = static_cast<int16_t>(character.FontVariant());
    element.font = static_cast<int16_t>(character.CALFontID());
    element.row = standIn.Line();
    element.top = standIn.GetY0();
    element.height = standIn.GetRect(&data).Height();
    element.width = character.GetRect(&data).Width();
    element.x = character.GetX(&data);
    element.y = character.GetY(&data);
    element.makeGlyph = [&character, &data, scale] { return CharacterGlyph(character, data, scale); };
    if (inTemplate)
        PlaceWithStatus(writer, std::move(element), Service<IMainStatusLine>());
    else
        writer.Place(element);
}

void CCrawlRollTransfer::PlaceWithStatus(CTransferFileWriter& writer, TransferElement element, IMainStatusLine* status)
{
    if (!status || !element.makeGlyph) {
        writer.Place(element);
        return;
    }
    bool made = false;
    element.makeGlyph = [make = std::move(element.makeGlyph), status, &made] {
        made = true;
        status->ShowStatusText(QStringLiteral("Scaling Character"));
        TransferGlyph glyph = make();
        status->ShowStatusText(glyph.rgba.empty() ? QStringLiteral("Character Could not be Scaled")
                                                  : QStringLiteral("Writing Character"));
        return glyph;
    };
    writer.Place(element);
    if (made)
        status->ShowStatusText(QString());
}

void CCrawlRollTransfer::PlacePicture(CMyElementObj& picture, CMyDisplayData& data, CTransferFileWriter& writer)
{
    TransferElement element;
    element.key = picture.Key();
    element.style = -1;
    element.font = -1;
    element.row = picture.Line();
    element.top = picture.GetY0();
    const CWindow2D::Rect32 rect = picture.GetRect(&data);
    element.height = rect.Height();
    element.width = rect.Width();
    element.x = picture.GetX0();
    element.y = picture.GetY0();
    element.makeGlyph = [&picture, &data, rect] {
        TransferGlyph glyph;
        const CMyBitmapDWord* embedded = data.EmbeddedMap().Lookup(picture.Key());
        const auto* image = embedded ? dynamic_cast<const C2DObjectPrimitive*>(embedded->Value()) : nullptr;
        if (!image || !image->m_pPixels || !image->m_pPixels->pBits || image->m_nBytesPerPixel != 4)
            return glyph;
        const int32_t pw = image->m_nWidth;
        const int32_t ph = image->m_nHeight;
        const int32_t rw = image->m_nOrigWidth > 0 ? image->m_nOrigWidth : pw;
        const int32_t rh = image->m_nOrigHeight > 0 ? image->m_nOrigHeight : ph;
        const int32_t stride = image->m_pPixels->nTexWidth;
        if (pw < 1 || ph < 1 || stride < pw || image->m_pPixels->nTexHeight < ph)
            return glyph;
        const int32_t nh = static_cast<int32_t>(std::floor(static_cast<double>(ph) / rh * (rect.Height() / 2)));
        const int32_t nw = static_cast<int32_t>(std::floor(rect.Width() * (static_cast<double>(pw) / rw)));
        std::vector<uint8_t> packed(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
        for (int32_t y = 0; y < ph; ++y)
            std::copy_n(image->m_pPixels->pBits + static_cast<size_t>(y) * stride * 4, static_cast<size_t>(pw) * 4,
                        packed.data() + static_cast<size_t>(y) * pw * 4);
        if (nw < 2 || nh < 2)
            return glyph;
        std::vector<uint8_t> scaled(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
        // A picture that cannot be rescaled is written as 0, 0 and the
        // transfer goes on, so the board never plays a cut file.
        if (ResizePixelsRect(scaled.data(), nw, nh, packed.data(), pw, ph, 4) != 0)
            return glyph;
        if (image->m_bRGBOrder) {
            // Red, green, blue already: premultiplied as blue-green-red with the order turned.
            for (size_t i = 0; i < scaled.size(); i += 4)
                std::swap(scaled[i], scaled[i + 2]);
        }
        glyph.height = nh;
        glyph.width = nw;
        glyph.rgba.resize(scaled.size());
        PremultiplyBgra(scaled.data(), scaled.size() / 4, glyph.rgba.data());
        return glyph;
    };
    writer.Place(element);
}

void CCrawlRollTransfer::PlaceElements(CWindow2D& window, CTransferFileWriter& writer, double scale)
{
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    CMyDisplayData& data = engine.DisplayData();
    std::vector<uint16_t> keys;
    engine.DLObject().GetScanlineSortedRowList(keys);
    std::vector<CMyElementObj*> elements;
    for (uint16_t key : keys) {
        const CMyElementRow* row = data.GetRow(key);
        if (!row)
            continue;
        elements.clear();
        row->ElementsOnRow(elements, data.ElementList());
        for (CMyElementObj* element : elements) {
            if (!element || element->IsDeleted())
                continue;
            switch (element->Kind()) {
            case engine2d::kElementCharacter:
                PlaceCharacter(*static_cast<CMyCharObj*>(element), *element, data, writer, scale, false);
                break;
            case engine2d::kElementImage: PlacePicture(*element, data, writer); break;
            case engine2d::kElementRowBased: {
                // A template's characters, each once, counted in the template's row.
                const CLegacyRowBased* block = static_cast<CLegacy2DElement*>(element)->RowBased();
                if (!block)
                    break;
                for (int32_t i = 0; i < block->RowCount(); ++i) {
                    const CLegacyRow* blockRow = block->GetRow(i);
                    if (!blockRow)
                        continue;
                    for (const CLegacyRowEntry& entry : blockRow->Entries()) {
                        if (CMyCharObj* character = entry.GetCharacter())
                            PlaceCharacter(*character, *element, data, writer, scale, true);
                    }
                }
                break;
            }
            default: break;
            }
        }
    }
}

TransferPauses CCrawlRollTransfer::ReadPauses(CWindow2D& window, CSceneGraph& scene) const
{
    TransferPauses pauses;
    CWindow2D::Rect32 extent{};
    window.GetTextExtents(-1, &extent);
    pauses.extentHeight = extent.Height();
    if (CNode* node = window.GetOwnerNode()) {
        int32_t enabled = 0, type = 0, timeout = 0;
        if (node->GetPauseInfo(0, &enabled, &type, &timeout)) {
            pauses.enabled = enabled;
            pauses.type = type;
            pauses.timeout = timeout;
        }
    }
    CNode* pauseNode = scene.GetPauseNode();
    CTransformation* transformation = pauseNode ? pauseNode->GetTransformation() : nullptr;
    if (!transformation)
        return pauses;
    pauses.frames = pauseNode->GetEndFrame() - pauseNode->GetStartFrame();
    double type = 0.0;
    double timeout = 0.0;
    for (int32_t key = transformation->GetFirstKeyFrame(attr::PauseEnabled); key >= 0;
         key = transformation->GetNextKeyFrame(attr::PauseEnabled, key)) {
        double enabled = 0.0;
        if (!pauseNode->GetKey(attr::PauseEnabled, key, &enabled, nullptr, transformation))
            continue;
        // A key without a type or time-out of its own carries the last read.
        pauseNode->GetKey(attr::PauseType, key, &type, nullptr, transformation);
        pauseNode->GetKey(attr::PauseTimeout, key, &timeout, nullptr, transformation);
        pauses.AddKey(key, enabled, type, timeout);
    }
    return pauses;
}

CWindow2D* CCrawlRollTransfer::Run(int32_t kind, float* rate)
{
    CFrameBuffer* owner = m_board.GetOwner();
    CSceneGraph* scene = owner ? owner->GetScene() : nullptr;
    if (!scene || (kind != CBlixInterface::kTransferRoll && kind != CBlixInterface::kTransferCrawl))
        return nullptr;
    CWindow2D* window = FindWindow(*scene, kind);
    if (!window)
        return nullptr;
    TransferContextScope context(owner->GetCanvasView());
    const TransferGeometry geometry = CTransferGeometry::Compute(GeometryInput(*window, kind));
    const int32_t board = m_board.GetBoardIndex();
    CTransferFileWriter writer(geometry.placementScale, geometry.placementOrigin);
    const CTransferFileWriter::Paths paths{CTransferFiles::LocalPath(m_paths, board, CTransferFiles::kGlyphs),
                                           CTransferFiles::LocalPath(m_paths, board, CTransferFiles::kGlyphIndex),
                                           CTransferFiles::LocalPath(m_paths, board, CTransferFiles::kLayout)};
    // The system drive's folder is made on first use on this machine.
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(paths.glyphs).parent_path(), folderError);
    if (!writer.Open(paths)) {
        CLogger::Instance().Log(7, "BLIXCmd", "FB%d cannot write its transfer files in %s", owner->GetNumber(),
                                std::filesystem::path(paths.glyphs).parent_path().c_str());
        return nullptr;
    }
    writer.WritePlace(geometry.place);
    PlaceElements(*window, writer, geometry.placementScale);
    writer.Finish();
    CTransferFileWriter::WritePauseFile(CTransferFiles::LocalPath(m_paths, board, CTransferFiles::kPauses),
                                        ReadPauses(*window, *scene));
    CWindow2D::Rect32 extent{};
    window->GetTextExtents(-1, &extent);
    const double scrolled = kind == CBlixInterface::kTransferRoll
                                ? extent.Height()
                                : std::nearbyint(extent.Width() * static_cast<double>(CTransferGeometry::kRasterWidth)
                                                 / std::max(geometry.aspectWidth, 1));
    CNode* node = window->GetOwnerNode();
    const int32_t frames = node ? node->GetEndFrame() - node->GetStartFrame() : 0;
    if (rate)
        *rate = static_cast<float>(CTransferGeometry::Rate(scrolled, frames));
    return window;
}

} // namespace orvia
