#pragma once

// The fixture of the plug-in object tests: the test object libraries
// (tests/support/plugins/TestObjectLibrary.cpp) loaded by a manager of a
// plug-in folder of the test's own, installed as the application's; a
// recording GL current on the test's thread that also notes the buffer
// calls and hands out buffer names; a scene for the objects.

#include "support/TempDir.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "scene/graph/SceneGraph.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orvia::test {

class MeshRecordingGL : public RecordingGL
{
public:
    void GenBuffers(int n, unsigned int* buffers) override
    {
        for (int i = 0; i < n; ++i)
            buffers[i] = m_nextBuffer++;
        Call("GenBuffers", n);
    }
    void BindBuffer(unsigned int target, unsigned int buffer) override { Call("BindBuffer", target, buffer); }
    void BufferData(unsigned int target, int size, const void*, unsigned int) override
    {
        Call("BufferData", target, size);
    }
    void DrawElements(unsigned int mode, int count, unsigned int, int* indices) override
    {
        Call("DrawElements", mode, count, static_cast<int>(reinterpret_cast<uintptr_t>(indices)));
    }

private:
    unsigned int m_nextBuffer = 1;
};

class ObjectLibraryTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
        m_folder = m_temp.path() + "/Plugins";
        std::filesystem::create_directories(m_folder);
        m_manager = std::make_unique<plugins::CPluginExObjManager>(m_folder);
        m_installed = std::make_unique<ScopedService<plugins::CPluginExObjManager>>(m_manager.get());
    }
    void TearDown() override
    {
        m_scene.reset();
        m_installed.reset();
        m_gl.MakeCurrent(nullptr, nullptr);
        RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    // Loads the test library `name` (object_box, ...) from the folder.
    bool Load(const std::string& name)
    {
        const std::string target = m_folder + "/" + name + ".so";
        std::filesystem::copy_file(buildDir() + "/tests/testobjects/" + name + ".so", target,
                                   std::filesystem::copy_options::overwrite_existing);
        return m_manager->LoadObjectLibrary(QString::fromStdString(target));
    }

    MeshRecordingGL m_gl;
    int m_context = 0;
    TempDir m_temp;
    std::string m_folder;
    std::unique_ptr<plugins::CPluginExObjManager> m_manager;
    std::unique_ptr<ScopedService<plugins::CPluginExObjManager>> m_installed;
    std::unique_ptr<CSceneGraph> m_scene = std::make_unique<CSceneGraph>(false);
};

} // namespace orvia::test
