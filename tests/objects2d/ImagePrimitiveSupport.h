#pragma once

// Helpers of the 2D image primitive tests: a host whose answers a test sets,
// a canvas document with background records, the "Primitive Load" / "Scene"
// log lines, and picture files in a temporary folder. The scene output is the
// shared FakeSceneOutput.

#include "objects2d/ports/ImageHost.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SceneDocument.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia::test {

class TestImageHost : public IImageHost
{
public:
    TestImageHost() = default;
    TestImageHost(const TestImageHost&) = delete;
    TestImageHost& operator=(const TestImageHost&) = delete;

    int32_t GetCurrentFBChannel() const override { return channel; }
    double GetPixelAspect() const override { return pixelAspect; }
    bool ResolveMessagePath(QString& path, const QString& folder) override
    {
        resolveCalls.push_back(path + QStringLiteral("|") + folder);
        if (!resolves) {
            path = QStringLiteral("/resolved/elsewhere/") + path;
            return false;
        }
        return true;
    }
    void MessageBox(const QString& text, const QString& caption) override { boxes.push_back(text); }
    bool EnableTemplate(CSceneGraph& scene, const SceneBackgroundRecord& background) override
    {
        templates.emplace_back(&scene, background.width);
        return true;
    }

    int32_t channel = 0;
    double pixelAspect = 1.0;
    bool resolves = true;
    std::vector<QString> resolveCalls;
    std::vector<QString> boxes;
    // (scene, width of its background record) of each EnableTemplate.
    std::vector<std::pair<CSceneGraph*, int32_t>> templates;

private:
    ScopedService<IImageHost> m_service{this};
};

// A canvas document, published while it lives, with the background role the
// shared document fake leaves out: it keeps one background record for every
// scene (when `hasBackground`) and notes the scene asked for.
class BackgroundDocument : public FakeSceneDocument, public ISceneBackgroundSource
{
public:
    bool GetSceneBackground(const CSceneGraph* scene, SceneBackgroundRecord* record) const override
    {
        askedFor.push_back(scene);
        if (!hasBackground)
            return false;
        *record = background;
        return true;
    }

    bool hasBackground = false;
    SceneBackgroundRecord background;
    mutable std::vector<const CSceneGraph*> askedFor;

private:
    ScopedService<ISceneDocument> m_service{this};
};

// Collects the 2D image objects' log lines while it lives.
class ImageLogLines
{
public:
    ImageLogLines();
    ~ImageLogLines();
    ImageLogLines(const ImageLogLines&) = delete;
    ImageLogLines& operator=(const ImageLogLines&) = delete;

    // (level, channel, line)
    std::vector<std::tuple<int, std::string, std::string>> Lines() const;

private:
    mutable std::mutex m_lock;  // guards m_lines
    std::vector<std::tuple<int, std::string, std::string>> m_lines;
};

// Writes a width x height RGBA PNG (every pixel `rgba`) and returns its path.
std::string WritePng(const std::string& path, int width, int height, uint32_t rgba);

} // namespace orvia::test
