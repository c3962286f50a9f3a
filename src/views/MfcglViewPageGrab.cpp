// The canvas view's side of a page grab: the still of the whole canvas that
// its frame buffer read becomes the picture of the selected object (which
// takes a new image object in place of its own), or a new image object
// named "Full Page" at the canvas's origin on frame 0 of the canvas
// message. The image is a page object (type 21), shown on image-effect
// outputs.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoReplaceImage.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "render/Dib.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <memory>

namespace {

// The texture attribute an image takes a picture through.
constexpr int32_t kTextureAttribute = 13;

// The image of a page grab: a 2D image marked as a page (type 21).
class CPageGrabImage : public C2DObjectPrimitive
{
public:
    CPageGrabImage() { SetTypeId(orvia::ptype::MultiFXPage); }
};

} // namespace

// The buffer's page grab: the selected object of the canvas message
// takes the still as a new image object (type 21), or a node "Full
// Page" holding one is added at frame 0 (MfcglViewPageGrab.cpp). False
// without a picture, a scene or the view's render context.
bool CMfcglView::InsertPageGrab(std::unique_ptr<CDib> picture)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
    if (!picture || picture->IsEmpty() || !scene || !m_state->document || !EnsureContextCurrent())
        return false;
    auto image = std::make_unique<CPageGrabImage>();
    // The image takes the picture (and owns it) at the picture's extent.
    if (!image->SetImageFromDib(kTextureAttribute, 0, picture.release()))
        return false;
    if (CNode* selected = m_state->document->GetSelectedNode(scene)) {
        // The object's former primitive is kept by the undo step.
        auto event = std::make_unique<CUndoReplaceImage>(selected, QString(), QStringLiteral("Full Page"), false);
        event->SetKeptPrimitive(std::unique_ptr<CPrimitive>(selected->SetPrimitive(image.release())));
        m_state->document->RecordUndoEvent(std::move(event));
        m_state->InvalidateWhole();
        return true;
    }
    buffer->SetCurrentFrame(0);
    // A new node as the view makes one: the page is placed at the insert
    // point of the middle of the camera view, where it covers the canvas.
    const orvia::CViewAngle& camera = buffer->GetViewAngle(0);
    if (!ScreenToInsertPoint(camera.Width() / 2.0, camera.Height() / 2.0))
        return false;
    CNode* node = CreateNode(image.release(), QStringLiteral("Full Page"), m_state->insertPoint[0], m_state->insertPoint[1], 1.0,
                             1.0, false, 0, -1);
    if (!node)
        return false;
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    if (!added)
        return false;
    m_state->InvalidateWhole();
    return true;
}
