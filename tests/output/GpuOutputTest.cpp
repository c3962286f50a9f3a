// A GPU output on a simulated display: its display's modes as standards, the
// play's vertical sync and frame timing, and the advanced settings' vendor
// panels and modes dialog.

#include "gl/DualGL.h"
#include "output/OutputChannel.h"
#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"
#include "output/gpu/FrameBufferGpu.h"
#include "output/ports/DisplayModesDialog.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>

namespace {

using orvia::CFrameBufferGpu;
using orvia::Output::Display;
using orvia::Output::DisplayCollection;
using orvia::Output::SimulatedDisplay;
using orvia::Output::SimulatedDisplayBackend;

// The simulated display modes: index 3 is 1920 x 1080 at 25 Hz, 6 is
// 1280 x 720 at 50 Hz.
constexpr int32_t kStartMode = 3;
constexpr int32_t k720p50Mode = 6;
const char* const kOutputName = "\\\\.\\DISPLAY2";

class CountingModesDialog : public orvia::IDisplayModesDialog
{
public:
    bool Run(Display& display, void*) override
    {
        ++runs;
        shown = display.GetShortName();
        return true;
    }
    int runs = 0;
    std::string shown;
};

class GpuOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        MakeMachine("Orvia Simulated Display");
    }
    void TearDown() override
    {
        m_output.reset();
        m_service.reset();
        m_displays.reset();
    }

    // A primary display and DISPLAY2, the GPU output screen, made by `adapter`.
    void MakeMachine(const std::string& adapter)
    {
        m_output.reset();
        m_service.reset();
        auto backend = std::make_unique<SimulatedDisplayBackend>();
        for (int32_t i = 1; i <= 2; ++i) {
            SimulatedDisplay display;
            display.device.deviceName = "\\\\.\\DISPLAY" + std::to_string(i);
            display.device.deviceString = adapter;
            display.device.stateFlags = Display::kStateAttached | (i == 1 ? Display::kStatePrimary : 0u);
            display.modes = SimulatedDisplayBackend::StandardModes();
            display.current = i == 2 ? kStartMode : 0;
            display.origin = QPoint((i - 1) * 1920, 0);
            backend->AddDisplay(std::move(display));
        }
        m_backend = backend.get();
        m_displays = std::make_unique<DisplayCollection>(std::move(backend));
        m_displays->SetOutputScreens({"DISPLAY2"});
        m_displays->Refresh();
        m_service = std::make_unique<orvia::ScopedService<DisplayCollection>>(m_displays.get());
        m_output = std::make_unique<CFrameBufferGpu>(nullptr);
    }

    SimulatedDisplayBackend* m_backend = nullptr;
    std::unique_ptr<DisplayCollection> m_displays;
    std::unique_ptr<orvia::ScopedService<DisplayCollection>> m_service;
    std::unique_ptr<CFrameBufferGpu> m_output;
};

TEST_F(GpuOutput, OpensOnItsDisplayWithTheCurrentModeAsItsStandard)
{
    EXPECT_EQ(CFrameBufferGpu::GetGpuOutputCount(), 1);
    ASSERT_TRUE(m_output->Open(1, 0, 0));
    uint32_t word = 0;
    ASSERT_TRUE(m_output->GetStandard(&word));
    EXPECT_EQ(word, 0x30906u);
    EXPECT_EQ(m_output->GetWidth(), 1920);
    EXPECT_EQ(m_output->GetHeight(), 1080);
    EXPECT_FLOAT_EQ(static_cast<float>(m_output->GetFrameRate()), 25.0f);
    EXPECT_EQ(m_output->GetOutputKind(), 128);
    EXPECT_EQ(m_output->GetMinPreloadFrames(), 1) << "the preload asks at least one frame";
    EXPECT_EQ(m_output->GetBoardType(), QStringLiteral("Simulated Display"));
    QString serial;
    ASSERT_TRUE(m_output->GetSerialNumber(&serial));
    EXPECT_EQ(serial, QStringLiteral("DISPLAY2"));
    EXPECT_FALSE(m_output->IsInterlaced());
    ASSERT_NE(m_output->GetOutputWindow(), nullptr);
    EXPECT_TRUE(m_output->GetOutputWindow()->IsFullScreen());
    EXPECT_EQ(m_output->GetOutputWindow()->GetScreenRect(), QRect(1920, 0, 1920, 1080));
    EXPECT_EQ(m_backend->GetChangeCount(), 0) << "opening changes no mode";
}

TEST_F(GpuOutput, OpeningAfterTheMonitorMovedReadsTheDisplaysAgain)
{
    m_backend->MoveMonitor(kOutputName, QPoint(2000, 50));
    ASSERT_TRUE(m_output->Open(1, 0, 0));
    EXPECT_EQ(m_output->GetOutputWindow()->GetScreenRect(), QRect(2000, 50, 1920, 1080));
    EXPECT_TRUE(m_displays->IsMonitorLayoutUnchanged());
}

TEST_F(GpuOutput, StandardsAreTheDisplaysModes)
{
    ASSERT_TRUE(m_output->Open(1, 0, 0));
    // Standard 5 in the low bits is no GPU standard.
    EXPECT_FALSE(m_output->SetStandard(0x905));
    EXPECT_EQ(m_backend->GetCurrentMode(kOutputName), kStartMode);
    // A bare 6 looks the canvas up among the display's modes.
    m_output->SetLayoutCanvas(CS(1280, 720, 1, 1, 0, 0, 50.0f));
    ASSERT_TRUE(m_output->SetStandard(6));
    EXPECT_EQ(m_backend->GetCurrentMode(kOutputName), k720p50Mode);
    uint32_t word = 0;
    ASSERT_TRUE(m_output->GetStandard(&word));
    EXPECT_EQ(word, CFrameBufferGpu::MakeGpuStandard(k720p50Mode));
    EXPECT_EQ(m_output->GetWidth(), 1280);
    EXPECT_EQ(m_output->GetOutputWindow()->GetScreenRect(), QRect(1920, 0, 1280, 720));
    // A canvas no mode shows.
    m_output->SetLayoutCanvas(CS(1280, 720, 1, 1, 0, 0, 59.94f));
    EXPECT_FALSE(m_output->SetStandard(6));
    for (int32_t number = 0; number < 16; ++number)
        EXPECT_EQ(m_output->IsStandardSupported(number), number == 6) << number;
    // The current mode as a user resolution.
    const CustomCS* current = m_output->GetUserResolution(-1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->width, 1280);
    EXPECT_FALSE(m_output->AddUserResolution(nullptr));
}

TEST_F(GpuOutput, OnlyModeOneOpensAndAMissingDisplayLeavesNoStandard)
{
    EXPECT_FALSE(m_output->Open(2, 0, 0));
    EXPECT_EQ(m_output->GetDisplay(), nullptr);
    EXPECT_EQ(m_output->GetOutputWindow(), nullptr);
    // Board 1 has no display: a window at its saved place, no standard.
    ASSERT_TRUE(m_output->Open(1, 1, 0));
    EXPECT_EQ(m_output->GetDisplay(), nullptr);
    EXPECT_FALSE(m_output->GetOutputWindow()->IsFullScreen());
    uint32_t word = 0;
    EXPECT_FALSE(m_output->GetStandard(&word));
    EXPECT_FALSE(m_output->SetStandard(CFrameBufferGpu::MakeGpuStandard(1)));
    EXPECT_EQ(m_output->GetUserResolution(-1), nullptr);
    EXPECT_EQ(m_output->GetBoardType(), QStringLiteral("GPU"));
    EXPECT_FALSE(m_output->AdvancedSettings(nullptr));
    EXPECT_EQ(m_backend->GetChangeCount(), 0);
    // The board type code needs no buffer.
    int32_t code = 0;
    EXPECT_TRUE(CFrameBufferGpu::GetGpuBoardTypeCode(7, &code));
    EXPECT_EQ(code, 1936);
    EXPECT_FALSE(CFrameBufferGpu::GetGpuBoardTypeCode(0, nullptr));
    EXPECT_EQ(CFrameBufferGpu::GetGpuOutputName(0), QStringLiteral("Simulated Display"));
    EXPECT_EQ(CFrameBufferGpu::GetGpuOutputName(1), QStringLiteral("GPU"));
}

TEST_F(GpuOutput, APlaySyncsToTheDisplayAndTimesEachFrame)
{
    orvia::test::LogCapture log;
    ASSERT_TRUE(m_output->Open(1, 0, 0));
    m_output->SetNumber(static_cast<int32_t>(getpid() % 1000000));
    orvia::CVirtualOutputWnd* window = m_output->GetOutputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSwapInterval(), 0);
    ASSERT_TRUE(m_output->PrepareOutputBuffers(1));
    ASSERT_TRUE(m_output->StartOutput(CFrameBufferGpu::kNoLimit));
    EXPECT_EQ(window->GetSwapInterval(), 1);
    const std::vector<orvia::CPlayItem*> nothing;
    constexpr int32_t kFrames = 3;
    for (int32_t frame = 0; frame < kFrames; ++frame)
        m_output->OutputChannel().RunFrame({frame, false, &nothing});
    ASSERT_TRUE(m_output->FinishOutput(kFrames, 5));
    EXPECT_EQ(window->GetSwapInterval(), 0);
    EXPECT_EQ(m_output->GetLastShownFrame(), kFrames - 1);
    for (int32_t frame = 0; frame < kFrames; ++frame)
        EXPECT_EQ(log.Count("Timing", "GPU Frame " + std::to_string(frame) + ". Capture: "), 1u) << frame;
    const std::vector<std::string> lines = log.Lines("Timing");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(" Event: "), std::string::npos);
    EXPECT_NE(lines.front().find(" Swap: "), std::string::npos);
}

struct PanelCase
{
    const char* adapter;
    bool commandRuns;
};

TEST_F(GpuOutput, AdvancedSettingsOpenTheVendorsPanelElseTheModesDialog)
{
    orvia::test::TempDir dir;
    // Run as an argument list, no shell: the "$" word stays as it is.
    const QString marker = QString::fromStdString(dir.file("$ORVIA_PANEL_WORD panel ran"));
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("AMD Display Panel"),
                             QStringLiteral("/usr/bin/touch \"%1\"").arg(marker));
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("NVIDIA Display Panel"),
                             QStringLiteral("no-such-panel-program --page=1"));
    CountingModesDialog dialog;
    orvia::ScopedService<orvia::IDisplayModesDialog> dialogs(&dialog);
    const PanelCase cases[] = {
        {"amd Radeon Pro", true},       // the third maker compared, in lower case
        {"Ati FireGL", true},            // the same panel as AMD
        {"Foo Graphics", false},         // no known maker: our dialog
        {"NVIDIA Quadro", false},        // its panel cannot start: our dialog
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.adapter);
        QFile::remove(marker);
        MakeMachine(c.adapter);
        ASSERT_TRUE(m_output->Open(1, 0, 0));
        const int runs = dialog.runs;
        EXPECT_TRUE(m_output->AdvancedSettings(nullptr));
        EXPECT_EQ(QFileInfo::exists(marker), c.commandRuns);
        EXPECT_EQ(dialog.runs - runs, c.commandRuns ? 0 : 1);
    }
    EXPECT_EQ(dialog.shown, "DISPLAY2");
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("AMD Display Panel"), QString());
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("NVIDIA Display Panel"), QString());
}

} // namespace
