#pragma once

// CTemplateCanvasView: the canvas view as the 3D templates reach it
// (orvia::ITemplateCanvasView): their character nodes made with the view's
// context current, its redraw held while a template builds them, its context
// lent, and the characters a template lets go of handed to the view, which
// takes their nodes out of the scene on its own thread
// (UWM_VIEW_RELEASE_CHARACTERS). The application installs it beside the
// canvas view and takes it away before the view goes.

#include "templates3d/ports/TemplateCanvasHost.h"

class CMfcglView;

namespace orvia {

class CTemplateCanvasView : public ITemplateCanvasView
{
public:
    explicit CTemplateCanvasView(CMfcglView& view) : m_view(view) {}

    CCharacterPrimitive* CreateTemplateChar(const TemplateCharRequest& request, C3DTemplate& owner) override;
    int32_t LockRedraw(bool lock) override;
    bool MakeCurrent() override;
    void ReleaseContext() override;
    bool ShowsScene(const CSceneGraph* scene) const override;
    const C3DTemplate* TemplateUnderEdit() const override;
    bool ReleaseCharacters(C3DTemplate* owner, const std::vector<CCharacterPrimitive*>& characters,
                           bool wait) override;

private:
    CMfcglView& m_view;
    // How many MakeCurrent calls, not yet given back, made the view's
    // context current (the others found one current already).
    int32_t m_madeCurrent = 0;
};

} // namespace orvia
