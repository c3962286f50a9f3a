#pragma once

// CActiveCanvasViewControl: the canvas view as the active canvas proxies
// drive it (orvia::automation::IActiveCanvasView): window messages of a
// remote mouse and keyboard become the Qt events the view takes, undo and
// redo go to the document's commands, and the format goes to the main
// window. One exists while the application has its canvas view.

#include "automation/ports/ActiveCanvasView.h"

#include <optional>

class COrviaApp;
class CMfcglView;

namespace orvia {

class CActiveCanvasViewControl final : public automation::IActiveCanvasView
{
public:
    CActiveCanvasViewControl(COrviaApp& app, CMfcglView& view) : m_app(app), m_view(view) {}
    // The canvas view behind it (the legacy message translator reads into it).
    CMfcglView& View() const { return m_view; }

    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;
    void ClientToScreen(int32_t* x, int32_t* y) const override;
    void SendMouse(int32_t command, uint32_t flags, int32_t x, int32_t y) override;
    void SendKey(int32_t command, int32_t key, int32_t repeat, int32_t flags) override;
    void Undo(bool redo) override;
    bool IsPlaying() const override;
    bool IsLiveRendering() const override;
    int32_t CurrentFrame() const override;
    double FrameRate() const override;
    void MoveToFrame(int32_t frame) override;
    bool Capture(int32_t width, int32_t height, bool bgra, QByteArray* pixels) override;
    bool HasCurrentFrameBuffer() const override;
    void ApplyFormat(const automation::CanvasFormat& format) override;
    automation::CanvasFormat Format() const override;
    CSceneGraph* CurrentScene() const override;
    int32_t AnimationLength() const override;
    QString CurrentMessage() const override;
    QString DocumentBeingSaved() const override;
    bool CurrentField(int32_t* field) const override;
    void SetCurrentField(int32_t field) override;
    void Update() override;
    void Invalidate() override;
    bool IsTranslating() const override;
    void SetTranslating(bool on) override;
    bool IsBackgroundShown() const override;
    void ShowBackground(bool on) override;
    void SetBackgroundColour(uint32_t colour) override;
    void SetCheckerboard(bool on) override;
    bool ReadMaskLayers(int32_t width, int32_t height, int32_t attachment, QByteArray* rgba, int32_t* maskWidth,
                        int32_t* maskHeight) override;
    bool CurrentTextStyle(LogFontA* font, EFFPAR* effects) const override;
    bool CurrentPictureSize(int32_t* width, int32_t* height) const override;
    // The document's export of the current scene through the current frame
    // buffer, at the buffer's picture size: a save that asks for another
    // size is refused.
    bool SaveAnimation(const automation::AnimationSave& save) override;
    bool LastAnimationSave(automation::AnimationSave* save) const override;
    void DrawNow() override;
    void SelectNode(CNode* node) override;
    void SendCommand(uint32_t command) override;
    // The view's selection object (made on first use while the macros run).
    CDispatchObject* SelectionObject() const override;

private:
    COrviaApp& m_app;
    CMfcglView& m_view;
    std::optional<automation::AnimationSave> m_lastSave;
};

} // namespace orvia
