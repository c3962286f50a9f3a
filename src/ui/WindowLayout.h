#pragma once

// The stored layout of a window: one settings key per window, named after
// the window ("Main Frame", "Canvas", "Scene Graph", ...) under the product
// key, with the DWORD values "Left", "Top", "Right", "Bottom" (the window
// rectangle) and "Visible" (the show command: 0 hidden, 2 minimised, 5
// shown, 9 restored from minimised; 5 when absent).
//
// Reading checks the record: a "Main Frame" record that does not fit the
// desktop work area is replaced (by the work area when its right or bottom
// lies past it, else by 0, 0, right, bottom); any other record must pass the
// placement test (which may move it) unless the caller skips the test.
// Reading a record that never existed creates its empty key and answers
// false. Settings errors make a record invalid, never an error for the user.
//
// The default placements of the docking windows and the order in which
// "save all" stores the layouts are here too.

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::ui {

inline constexpr int32_t kShowHidden = 0;
inline constexpr int32_t kShowMinimised = 2;
inline constexpr int32_t kShowNormal = 5;
inline constexpr int32_t kShowRestored = 9;

struct LayoutRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const LayoutRect&) const = default;
};

// What the reader needs of the main frame.
struct LayoutContext
{
    // The desktop work area (screen coordinates).
    LayoutRect workArea;
    bool mainFrameMinimised = false;
    // The placement test: false when the rectangle cannot be shown in the
    // main frame's client area; it may move the rectangle. Null: always passes.
    std::function<bool(LayoutRect&)> placementTest;
    // MDI-client to screen coordinates (null: the same).
    std::function<LayoutRect(const LayoutRect&)> clientToScreen;
    // Diagnostic logging: "Registry layout for %s %s".
    bool diagnostic = false;
};

// The settings key of a window (the name cut at 255 characters).
QString LayoutKey(const QString& name);

// load: reads the record into `rect` (only when valid) and `visible` (when
// given); answers its validity. Saving writes `rect` and `visible` (5 when
// null) and answers false.
bool LoadWindowLayout(LayoutRect& rect, const QString& name, bool load, int32_t* visible, bool skipTest,
                      const LayoutContext& context);

// The default rectangles (screen coordinates) of the docking windows:
// `status` the main frame's status-bar rectangle, `canvas` the canvas frame's
// (empty: 200, captionHeight + 10, 600, 600), `mdiClient` the client window's.
// An unknown name answers an empty rectangle.
LayoutRect DefaultPlacement(const QString& name, const LayoutRect& status, const LayoutRect& canvas,
                            int32_t captionHeight, const LayoutRect& mdiClient);

// Keeps a window's rectangle (size kept) within reach inside `bounds`: one
// whose right edge lies left of bounds.left + 40 starts at bounds.left, one
// whose left edge lies right of bounds.right - 40 ends at bounds.right; one
// whose top lies below bounds.bottom - 40 ends at bounds.bottom, one whose
// bottom lies above bounds.top + 40 starts at bounds.top. True when moved.
bool KeepRectInBounds(LayoutRect& rect, const LayoutRect& bounds);

// The windows "save all" stores, in order.
const std::vector<QString>& SaveAllOrder();
// The keys "save all" deletes first, so that a closed view leaves no record.
std::vector<QString> ClosableLayoutKeys(int32_t browserTotal, int32_t playlistTotal);

} // namespace orvia::ui
