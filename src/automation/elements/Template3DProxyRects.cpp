// C3DTemplateProxy: the frame and the text's extents on the output.

#include "automation/elements/Template3DProxy.h"
#include "automation/elements/Template3DProxyReach.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "gl/CS.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/template/Template3D.h"

namespace orvia::automation {

namespace {

// Left, right, the lower and the upper edge's row on the output.
struct ScreenEdges
{
    double left = 0.0;
    double right = 0.0;
    double lower = 0.0;
    double upper = 0.0;
};

// The canvas view's render context is made current around a projection
// when the view has one (the template's transformation is read from it).
class ViewContextScope
{
public:
    explicit ViewContextScope(IElementCanvas* canvas)
        : m_canvas(canvas && canvas->HasActiveView() && canvas->MakeCurrent() ? canvas : nullptr)
    {
    }
    ~ViewContextScope()
    {
        if (m_canvas)
            m_canvas->ReleaseContext();
    }
    ViewContextScope(const ViewContextScope&) = delete;
    ViewContextScope& operator=(const ViewContextScope&) = delete;

private:
    IElementCanvas* m_canvas;
};

bool Project(C3DTemplate& t, bool frame, bool relativeToOrigin, bool raster, ScreenEdges* edges)
{
    if (frame)
        return t.GetTextBoxScreenRect(&edges->left, &edges->right, &edges->lower, &edges->upper, true,
                                      relativeToOrigin, -1, -1, raster);
    return t.GetTextExtentsScreenRect(&edges->left, &edges->right, &edges->lower, &edges->upper, relativeToOrigin,
                                      raster);
}

// The output raster the fraction rectangles divide by; false without one.
bool RasterSize(C3DTemplate& t, double* width, double* height)
{
    CSceneGraph* scene = t.GetSceneGraph();
    const ISceneOutput* output = t.GetFrameBuffer();
    CS raster;
    if (!scene || !output || !output->GetCanvasStandard(*scene, &raster) || raster.width <= 0 || raster.height <= 0)
        return false;
    *width = raster.width;
    *height = raster.height;
    return true;
}

} // namespace

CDispatchObject* C3DTemplateProxy::ScreenRect(bool frame, bool relativeToOrigin)
{
    ViewContextScope context(Canvas());
    return WithTemplate<CDispatchObject*>(nullptr, [&](C3DTemplate& t) -> CDispatchObject* {
        ScreenEdges e;
        if (!Project(t, frame, relativeToOrigin, false, &e))
            return nullptr;
        // Truncated toward zero; top is the upper edge.
        return new CRectProxy(static_cast<int32_t>(e.left), static_cast<int32_t>(e.upper),
                              static_cast<int32_t>(e.right), static_cast<int32_t>(e.lower));
    });
}

CDispatchObject* C3DTemplateProxy::FractionRect(bool frame)
{
    ViewContextScope context(Canvas());
    return WithTemplate<CDispatchObject*>(nullptr, [&](C3DTemplate& t) -> CDispatchObject* {
        ScreenEdges e;
        double width = 0.0, height = 0.0;
        if (!RasterSize(t, &width, &height) || !Project(t, frame, false, true, &e))
            return nullptr;
        // Top holds the lower edge and Bottom the upper one.
        return new CFloatRectProxy(static_cast<float>(e.left / width), static_cast<float>(e.lower / height),
                                   static_cast<float>(e.right / width), static_cast<float>(e.upper / height));
    });
}

CDispatchObject* C3DTemplateProxy::Rect()
{
    return RunMember(this, "CElementProxy::Rect", EntryLine("CElementProxy::Rect", this), [this] {
        const bool frame = WithTemplate(false, [](C3DTemplate& t) { return t.GetUseTemplateRect(); });
        return ScreenRect(frame, false);
    });
}

CDispatchObject* C3DTemplateProxy::TemplateRect()
{
    return RunMember(this, "C3DTemplateProxy::TemplateRect", EntryLine("C3DTemplateProxy::TemplateRect", this),
                     [this] { return ScreenRect(false, false); });
}

CDispatchObject* C3DTemplateProxy::RectReference()
{
    return RunMember(this, "C3DTemplateProxy::RectReference", EntryLine("C3DTemplateProxy::RectReference", this),
                     [this] { return ScreenRect(true, true); });
}

CDispatchObject* C3DTemplateProxy::TemplateRectReference()
{
    return RunMember(this, "C3DTemplateProxy::TemplateRectReference",
                     EntryLine("C3DTemplateProxy::TemplateRectReference", this),
                     [this] { return ScreenRect(false, true); });
}

CDispatchObject* C3DTemplateProxy::NDCTemplateRect()
{
    return RunMember(this, "C3DTemplateProxy::NDCTemplateRect", EntryLine("C3DTemplateProxy::NDCTemplateRect", this),
                     [this] { return FractionRect(false); });
}

CDispatchObject* C3DTemplateProxy::NDCRect()
{
    return RunMember(this, "C3DTemplateProxy::NDCRect", EntryLine("C3DTemplateProxy::NDCRect", this),
                     [this] { return FractionRect(true); });
}

int32_t C3DTemplateProxy::TextWidth()
{
    return RunMember(this, "C3DTemplateProxy::TextWidth", EntryLine("C3DTemplateProxy::TextWidth", this), [this] {
        ViewContextScope context(Canvas());
        return WithTemplate(0, [](C3DTemplate& t) {
            ScreenEdges e;
            return Project(t, false, false, false, &e) ? static_cast<int32_t>(e.right - e.left) : 0;
        });
    });
}

} // namespace orvia::automation
