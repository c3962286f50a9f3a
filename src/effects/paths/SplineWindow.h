#pragma once

// CSplineWindow: the text window (primitive type 22, window kind 7) whose
// text travels along a curve instead of standing in rows. The base window
// keeps the text, its fonts and its elements (laid out as one line, the
// engine's crawl type); this class adds the path data, the motion path
// compiled from it, the drawing of every character at its place on the
// path, the path's part of the window record and the "Spline Editor".
//
// A new window opens the editor when it is created in a view; a window read
// from a message does not. Every accepted edit and every load replaces the
// path data and the motion path.
//
// The class spreads over SplineWindow.cpp (construction, enable, drawing),
// SplineWindowRecord.cpp (the record) and SplineWindowEditing.cpp (the
// editor).
//
// Threads: editing and the record run on the user-interface thread; the
// drawing runs on the thread that renders the window. The window takes no
// lock of its own.

#include "effects/paths/Compiler.h"
#include "text/window/Window2D.h"

#include <QString>

#include <cstdint>
#include <memory>

class CArchive;
class CFxData;
class CMotionPath;

class CSplineWindow : public CWindow2D
{
public:
    // The version of the path record this program writes.
    static constexpr uint32_t kPathRecordVersion = 1;
    // The motion path's length before its first Setup.
    static constexpr float kMotionLength = 150.0f;
    static constexpr int32_t kDefaultFade = 2000;
    static constexpr float kDefaultBaseline = 25.0f;
    // The kind word of a stored record that is not a segment.
    static constexpr int32_t kNoSegment = -1;
    // The message the editor shows when OK is pressed without a path.
    static const char* const kNoPathMessage; // "No path was entered!"

    CSplineWindow();
    ~CSplineWindow() override;

    // Registers the maker of type 22 with the primitive factory.
    static void RegisterType();

    // The base enable, then the motion path's timing: the output's frame
    // rate, field mode while an interlaced output plays (or while the window
    // is live), and the rectangle of the whole text.
    void Enable(int32_t argument) override;
    // The base window's record, then the path record (SplineWindowRecord.cpp).
    void Serialize(CArchive& ar) override;
    // The base creation; a window not read from a message opens the editor.
    bool CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t ignored) override;

    // The path record alone: version 1, the segments, the baseline offset,
    // animate, the show-at frame (only when animate is 0) and the two fade
    // counts. A larger version is refused as a bad schema.
    void StorePathRecord(CArchive& ar) const;
    void LoadPathRecord(CArchive& ar);

    // Makes the motion path anew from the path data (nothing without data).
    void RebuildMotionPath();
    // Opens the "Spline Editor" on a copy of the path and the window's text;
    // on OK the window takes the edited path, text and settings. False when
    // no editor is installed or the editor was not accepted.
    bool EditSpline();
    // Draws every character of the text at its place on the path at time
    // index `time` (the base window's element list, in order).
    void DrawTextOnPath(CGL& gl, int32_t time);

    // The time index the window draws at for a frame and field (the frozen
    // show-at frame, or the frame from the node's start).
    int32_t TimeIndexFor(int32_t frame, int32_t field) const;

    CMotionPath* GetTextPath() const { return m_motionPath.get(); }
    const CFxData* GetPathData() const { return m_pathData.get(); }
    // Replaces the path data (null: no path) and rebuilds the motion path.
    void SetPathData(std::unique_ptr<CFxData> data);
    float GetBaseline() const { return m_baseline; }
    void SetBaseline(float baseline) { m_baseline = baseline; }
    bool IsAnimated() const { return m_animate != 0; }
    void SetAnimate(bool on) { m_animate = on ? 1 : 0; }
    int32_t GetShowAtFrame() const { return m_showAtFrame; }
    void SetShowAtFrame(int32_t frame) { m_showAtFrame = frame; }
    int32_t GetFadeOut() const { return m_fadeOut; }
    int32_t GetFadeIn() const { return m_fadeIn; }
    void SetFades(int32_t fadeOut, int32_t fadeIn);
    bool IsLoaded() const { return m_loaded; }
    const QString& GetTextCopy() const { return m_textCopy; }
    // The window's text: every row's text in the order of the rows.
    QString GatherText() const;

protected:
    // The drawing of window kind 7 inside the base window's scissor box.
    void RenderOnPath(CGL* gl, int32_t frame, int32_t field) override;

private:
    // The rectangle of every character of the text (all zero without one).
    CCompiler::TextRect TextBounds() const;
    bool UsesFieldMode() const;
    bool DrawsPathLine(CGL& gl) const;

    std::unique_ptr<CMotionPath> m_motionPath;
    std::unique_ptr<CFxData> m_pathData;
    float m_baseline = kDefaultBaseline;
    QString m_textCopy;
    bool m_loaded = false;
    int32_t m_animate = 1;
    int32_t m_showAtFrame = -1;
    int32_t m_fadeOut = kDefaultFade;
    int32_t m_fadeIn = kDefaultFade;
};
