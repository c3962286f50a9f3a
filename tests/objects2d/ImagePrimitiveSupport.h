#pragma once

// Helpers of the 2D image primitive tests: a host whose answers a test sets,
// a canvas document with background records, a scene output, the
// "Primitive Load" / "Scene" log lines, and picture files in a temporary
// folder.

#include "objects2d/ports/ImageHost.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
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

    int32_t channel = 0;
    double pixelAspect = 1.0;
    bool resolves = true;
    std::vector<QString> resolveCalls;
    std::vector<QString> boxes;

private:
    ScopedService<IImageHost> m_service{this};
};

// A canvas document, published while it lives, that keeps one background
// record for every scene (when `hasBackground`); it notes the scene asked for.
class TestBackgroundDocument : public ISceneDocument, public ISceneBackgroundSource
{
public:
    TestBackgroundDocument() = default;
    TestBackgroundDocument(const TestBackgroundDocument&) = delete;
    TestBackgroundDocument& operator=(const TestBackgroundDocument&) = delete;

    CSceneGraph* GetCurrentScene() override { return nullptr; }
    bool IsSerializing() const override { return false; }
    void SetWindowKindFlags(bool, bool) override {}
    void UpdateAllViews(uint32_t, CNode*) override {}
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

class TestOutput : public ISceneOutput
{
public:
    int32_t GetNumber() const override { return 1; }
    bool IsFieldOneFirst() const override { return true; }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph&) const override { return false; }
    void ForgetScene(CSceneGraph&) override {}
    void ClearTrackedPrimitive() override {}
    bool GetViewAngleMatrix(double matrix[16]) const override
    {
        if (!hasViewMatrix)
            return false;
        for (int i = 0; i < 16; ++i)
            matrix[i] = viewMatrix[i];
        return true;
    }

    // The view angle's matrix, when set.
    bool hasViewMatrix = false;
    double viewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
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
