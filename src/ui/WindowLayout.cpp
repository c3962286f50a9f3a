#include "ui/WindowLayout.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <optional>

namespace orvia::ui {

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kRight = QStringLiteral("Right");
const QString kBottom = QStringLiteral("Bottom");
const QString kVisible = QStringLiteral("Visible");

// A DWORD value; a missing value or one of another kind answers nothing.
std::optional<int32_t> ReadDword(const CRegistryStore& store, const QString& key, const QString& name)
{
    const auto value = store.GetValue(key, name);
    if (!value || value->type != CRegistryStore::ValueType::Dword)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value->number));
}

// The "Main Frame" record against the work area: a record wider or taller
// than the area (by more than 2 pixels), or with a negative edge, is
// replaced.
LayoutRect FitMainFrame(const LayoutRect& stored, const LayoutRect& work)
{
    const int32_t w = work.right - work.left + 2;
    const int32_t h = work.bottom - work.top + 2;
    if (stored.left < 0 || stored.right < 0 || stored.Width() > w || stored.Height() > h) {
        if (stored.right > w || stored.bottom > h)
            return work;
        return {0, 0, stored.right, stored.bottom};
    }
    return stored;
}

} // namespace

QString LayoutKey(const QString& name)
{
    return name.left(255);
}

bool LoadWindowLayout(LayoutRect& rect, const QString& name, bool load, int32_t* visible, bool skipTest,
                      const LayoutContext& context)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = LayoutKey(name);
    if (!load) {
        store.CreateKey(key);
        store.SetDword(key, kLeft, static_cast<uint32_t>(rect.left));
        store.SetDword(key, kTop, static_cast<uint32_t>(rect.top));
        store.SetDword(key, kRight, static_cast<uint32_t>(rect.right));
        store.SetDword(key, kBottom, static_cast<uint32_t>(rect.bottom));
        store.SetDword(key, kVisible, static_cast<uint32_t>(visible ? *visible : kShowNormal));
        return false;
    }
    if (!store.KeyExists(key)) {
        store.CreateKey(key);
        return false;
    }
    const auto left = ReadDword(store, key, kLeft);
    const auto top = ReadDword(store, key, kTop);
    const auto right = ReadDword(store, key, kRight);
    const auto bottom = ReadDword(store, key, kBottom);
    bool valid = left && top && right && bottom;
    int32_t shown = kShowNormal;
    if (visible) {
        if (const auto stored = ReadDword(store, key, kVisible))
            shown = *stored;
        *visible = shown;
    }
    if (valid) {
        LayoutRect stored{*left, *top, *right, *bottom};
        if (name == QStringLiteral("Main Frame")) {
            rect = FitMainFrame(stored, context.workArea);
        } else if (visible && (context.mainFrameMinimised || shown == kShowMinimised || shown == kShowRestored)) {
            LayoutRect onScreen = stored;
            if (!context.mainFrameMinimised && context.clientToScreen)
                onScreen = context.clientToScreen(stored);
            if (!skipTest && context.placementTest && !context.placementTest(onScreen))
                valid = false;
            else
                rect = stored;
        } else {
            LayoutRect placed = stored;
            if (!skipTest && context.placementTest && !context.placementTest(placed))
                valid = false;
            else
                rect = placed;
        }
    }
    if (context.diagnostic)
        CLogger::Instance().Log(1, "Main", "Registry layout for %s %s", name.toUtf8().constData(),
                                valid ? "restored" : "invalid");
    return valid;
}

LayoutRect DefaultPlacement(const QString& name, const LayoutRect& status, const LayoutRect& canvasFrame,
                            int32_t captionHeight, const LayoutRect& mdiClient)
{
    const LayoutRect canvas =
        canvasFrame.IsEmpty() ? LayoutRect{200, captionHeight + 10, 600, 600} : canvasFrame;
    const int32_t fifth = (status.right - status.left) / 5;
    // Top and height of the row of docking windows under the canvas.
    int32_t rowTop = 0;
    int32_t rowHeight = 0;
    if (status.top - canvas.bottom - 5 < 101) {
        rowTop = status.top - 200;
        rowHeight = 185;
    } else {
        rowTop = canvas.bottom + 5;
        rowHeight = status.top - canvas.bottom - 10;
    }
    if (name == QStringLiteral("Scene Tree"))
        return {status.left + 5, rowTop, status.left + 5 + fifth, rowTop + rowHeight};
    if (name == QStringLiteral("Scene Graph")) {
        const int32_t left = status.left + fifth + 10;
        return {left, rowTop, left + fifth, rowTop + rowHeight - 10};
    }
    if (name == QStringLiteral("Time Line"))
        return {status.left + 2 * (status.right - status.left) / 5 + 15, rowTop, canvas.right, rowTop + rowHeight};
    if (name == QStringLiteral("Key Frame"))
        return {canvas.right / 2 + 5, canvas.bottom / 2 + 5, status.right, status.top};
    if (name == QStringLiteral("ITV Event"))
        return {572, mdiClient.top + 5, 756, mdiClient.top + 551};
    if (name == QStringLiteral("Canvas"))
        return {184, 104, 852, 691};
    return {};
}

const std::vector<QString>& SaveAllOrder()
{
    static const std::vector<QString> order = {
        QStringLiteral("Main Frame"),     QStringLiteral("Scene Graph"),       QStringLiteral("Canvas"),
        QStringLiteral("Time Line"),      QStringLiteral("Property Sheet"),    QStringLiteral("Playlist"),
        QStringLiteral("Browser"),        QStringLiteral("Key Frame"),         QStringLiteral("ITV Event"),
        QStringLiteral("MultiFX Control"), QStringLiteral("HTML Views"),       QStringLiteral("LE Video Capture"),
        QStringLiteral("Squeeze Quick Keys"), QStringLiteral("Conditional Transition"), QStringLiteral("Scene Tree")};
    return order;
}

std::vector<QString> ClosableLayoutKeys(int32_t browserTotal, int32_t playlistTotal)
{
    std::vector<QString> keys = {QStringLiteral("Scene Tree"),       QStringLiteral("Scene Graph"),
                                 QStringLiteral("Time Line"),        QStringLiteral("Property Sheet"),
                                 QStringLiteral("Key Frame"),        QStringLiteral("LE Msg FX"),
                                 QStringLiteral("LE Video Capture"), QStringLiteral("Squeeze Quick Keys")};
    for (int32_t i = 1; i <= browserTotal; ++i)
        keys.push_back(QString::asprintf("Browser %2d", i));
    for (int32_t i = 1; i <= playlistTotal; ++i)
        keys.push_back(QString::asprintf("Playlist %2d", i));
    return keys;
}

bool KeepRectInBounds(LayoutRect& rect, const LayoutRect& bounds)
{
    constexpr int32_t kMargin = 40;
    const LayoutRect before = rect;
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    if (rect.right < bounds.left + kMargin) {
        rect.left = bounds.left;
        rect.right = rect.left + width;
    } else if (rect.left > bounds.right - kMargin) {
        rect.right = bounds.right;
        rect.left = rect.right - width;
    }
    if (rect.top > bounds.bottom - kMargin) {
        rect.bottom = bounds.bottom;
        rect.top = rect.bottom - height;
    } else if (rect.bottom < bounds.top + kMargin) {
        rect.top = bounds.top;
        rect.bottom = rect.top + height;
    }
    return !(rect == before);
}

} // namespace orvia::ui
