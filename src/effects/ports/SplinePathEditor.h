#pragma once

// ISplineEditor: the "Spline Editor" dialog in which the operator draws the
// path of a spline window and types its text, as the window opens it (a
// service: Service<ISplineEditor>(), installed by the application from the
// user interface). Without it a window opens no editor and keeps the path it
// has.

#include <QString>

#include <cstdint>

class CFxData;

namespace orvia {

// What the editor shows and hands back besides the path.
struct SplineEditSettings
{
    // The dialog's modes.
    static constexpr int32_t kShowTextAt = 0;
    static constexpr int32_t kAnimate = 1;

    QString text;
    float baseline = 25.0f;
    int32_t fadeOut = 2000;
    int32_t fadeIn = 2000;
    int32_t mode = kAnimate;
    int32_t showAt = 0;
};

class ISplineEditor
{
public:
    virtual ~ISplineEditor() = default;
    // Runs the editor modally over a copy of the window's path (`path`,
    // replaced by the edited segments on OK) and its settings; true when the
    // operator accepted (OK). Off the user-interface thread it opens nothing
    // and answers false.
    virtual bool Edit(CFxData& path, SplineEditSettings& settings) = 0;
};

} // namespace orvia
