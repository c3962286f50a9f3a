#pragma once

// CElementCanvasHost: the canvas view and its document as the automation
// element, background, font and text proxies reach them
// (orvia::automation::IElementCanvas): the active canvas view of the
// application's canvas document, looked up at each call: the view's
// context and redraws, the mouse tool's drag of a node, the canvas size
// (the raster of the view's frame buffer), an image file imported as the
// canvas background, and the documents' current font; and whether the
// application runs headless, without any view.
//
// User-interface thread only, like the view.

#include "automation/ports/ElementCanvas.h"

namespace orvia {

class CElementCanvasHost : public automation::IElementCanvas
{
public:
    bool HasActiveView() const override;
    bool Windowless() const override;
    bool MakeCurrent() override;
    void ReleaseContext() override;
    void DrawNow() override;
    void Redraw(uint32_t flags, CPrimitive* primitive) override;
    bool ClientRect(int32_t rect[4]) const override;
    bool CanvasSize(int32_t* width, int32_t* height) const override;
    bool DragNode(CNode& node, const automation::ElementDrag& drag) override;
    bool SetCanvasBackground(std::unique_ptr<CBackground> background) override;
    bool ImportBackgroundImage(const QString& file, int32_t mode) override;
    CPrimitive* CurrentBackgroundImage() const override;
    bool ApplyCurrentFont(const LogFontA& font, const EFFPAR& effects) override;
    CWindow2D* ActiveTextWindow() const override;
    void ActivateTextWindow(CWindow2D* window) override;
    bool SelectNode(CNode& node) override;
    CSceneGraph* CurrentScene() const override;
    bool Replace3DObject(CNode& node, const QString& path) override;
    bool IsPlayoutMode() const override;
    CNode* SelectedNode() const override;
    void UpdateDocumentViews(uint32_t hint, CNode* node) override;
    // Text-window node fonts: the view's apply-font message, the document's style.
    bool ApplyFontToSelection(const LogFontA& font, const EFFPAR& effects) override;
    bool CurrentTextStyle(LogFontA* font, EFFPAR* effects) const override;
};

} // namespace orvia
