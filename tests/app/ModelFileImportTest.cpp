// The running program's import of 3D object files: installed at start-up
// and withdrawn at exit, it makes a Wavefront or 3D Studio primitive by the
// file's extension and nothing for a file of another kind or one that cannot
// be read.

#include "app/OrviaApp.h"
#include "models3d/primitive/3DObjectPrimitive.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ProgramArguments.h"
#include "views/ports/Object3DImport.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir& folder, const QString& name, const char* text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

TEST(OrviaAppModelImport, ModelFilesBecomeMeshesFromStartUpToExit)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::views::I3DObjectImport* import = orvia::Service<orvia::views::I3DObjectImport>();
    ASSERT_NE(import, nullptr);

    QTemporaryDir folder;
    const char* triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const struct
    {
        QString file;
        int32_t type;  // -1: no primitive
    } cases[] = {
        {WriteFile(folder, QStringLiteral("tri.OBJ"), triangle), orvia::ptype::WavefrontObject},
        {WriteFile(folder, QStringLiteral("tri.dae"), triangle), -1},
        {folder.filePath(QStringLiteral("gone.obj")), -1},
        {WriteFile(folder, QStringLiteral("broken.3ds"), "not a 3D Studio file"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        orvia::PromptCollector prompts;
        std::unique_ptr<CPrimitive> made = import->Create3DObject(c.file, false);
        EXPECT_EQ(made ? made->GetTypeId() : -1, c.type);
    }
    // Chosen as triangle strips, the model is made into strips.
    std::unique_ptr<CPrimitive> strips = import->Create3DObject(cases[0].file, true);
    const auto* model = dynamic_cast<const C3DObjectPrimitive*>(strips.get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetTriangleStrip());

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::views::I3DObjectImport>(), nullptr);
}

} // namespace
