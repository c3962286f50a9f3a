// The root object's members for a controlling client and its fonts, keys
// and reports, called by name through the dispatch table on an application
// faked behind the root object's host: advanced mode with the client's
// back picture, the client's process watched only when it is this user's,
// colour keys, font names, font files for this run and the diagnostics.

#include "automation/ports/RootObjectHost.h"
#include "automation/root/BackPicture.h"
#include "automation/root/InstalledFonts.h"
#include "automation/root/OrviaObject.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class ModesHost : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return nullptr; }
    void SetStatusText(const QString&) override {}
    void ToggleLogging() override {}
    bool IsModalSuppressorOn() const override { return false; }
    void EnableModalSuppressor(bool) override {}
    bool FlexibleTemplates() const override { return false; }
    void SetFlexibleTemplates(bool) override {}
    bool EmbeddedCommands() const override { return false; }
    void SetEmbeddedCommands(bool) override {}
    void SetTouchLiftoff(bool) override {}
    bool HasCanvasDocument() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    void SetMessageNumber(int32_t) override {}
    void SetMessageDescription(const QString&) override {}
    bool ReadCurrentMessage(bool) override { return false; }
    void ReadNextMessage(bool) override {}
    void NameCanvas(const QString&) override {}
    bool ActiveCanvasFrameRate(float*) const override { return false; }
    bool IsModalDialogOpen() const override { return false; }
    bool OpenFile(const QString&, bool) override { return false; }
    void PromptAndOpenFile() override {}
    QString ChooseFile(const FileChoice&) override { return {}; }
    bool CloseChildWindow(const QString&) override { return false; }
    bool IsAdvancedMode() const override { return advanced; }
    void SwitchToAdvancedMode() override
    {
        advanced = true;
        ++switches;
    }
    void ShowBackPicture(const QString& path, const BackPicture& shown) override
    {
        picturePath = path;
        picture = shown;
    }
    void RedrawActiveCanvas() override { ++redraws; }
    bool WatchClientProcess(int32_t pid) override
    {
        watched.push_back(pid);
        return true;
    }
    bool ApplyColorKeyByName(const QString& name) override
    {
        colourKeys.push_back(name);
        return true;
    }
    QStringList FontBoxNames() const override { return fonts; }
    void AnnounceFontChange() override { ++fontChanges; }
    bool ConfigMenuItems(std::vector<ConfigMenuItem>* items) const override
    {
        if (!menu)
            return false;
        *items = {{QStringLiteral("Har&dware"), 101}, {QString(), 0}, {QStringLiteral("&Preferences"), 105}};
        return true;
    }
    int32_t RunConfigureCommand(uint32_t command) override
    {
        ran.push_back(command);
        return 1;
    }
    // The basic-mode canvas as BasicModeSize leaves it.
    bool HasActiveCanvasView() const override { return canvasView; }
    bool IsEditingSystemMode() const override { return editingSystem; }
    int32_t BasicModeFlags() const override { return basicModeFlags; }
    void SetBasicModeFlags(int32_t flags) override { basicModeFlags = flags; }
    void ApplyCanvasFormat(int32_t width, int32_t height, double aspect) override
    {
        format = {width, height};
        pixelAspect = aspect;
    }
    void UpdateActiveCanvasWindow() override { ++canvasUpdates; }
    void RebuildDefaultTextStyle(int32_t width) override { textStyleWidth = width; }
    void SetBasicModeCanvasSize(int32_t width, int32_t height) override { basicCanvas = {width, height}; }
    void SizeCanvasFrameToClient(int32_t width, int32_t height) override { frameClient = {width, height}; }
    void SetBasicModeClientSize(int32_t width, int32_t height) override { basicClient = {width, height}; }
    bool ResizeCanvasFrameBufferTargets(int32_t width, int32_t height) override
    {
        targets = {width, height};
        return true;
    }
    bool ActivateInputLocale(int32_t) override { return true; }
    bool OfferInputLanguageChange(int32_t, int32_t) override { return basicMode; }
    QStringList SceneComponents(int32_t kind) const override
    {
        return kind == 3 ? QStringList{QStringLiteral("Logo.png<BGRA>"), QStringLiteral("Back")}
                         : QStringList{QStringLiteral("Other")};
    }
    bool WriteHeapReport() override
    {
        ++heapReports;
        return true;
    }
    CDispatchObject* FontBarObject() override { return Handed(fontBar); }
    CDispatchObject* PaletteObject() override { return Handed(palette); }
    static CDispatchObject* Handed(CDispatchObject* object)
    {
        if (object)
            object->AddRef();
        return object;
    }

    bool advanced = false;
    int switches = 0;
    int redraws = 0;
    QString picturePath;
    BackPicture picture;
    std::vector<int32_t> watched;
    std::vector<QString> colourKeys;
    QStringList fonts;
    int fontChanges = 0;
    int heapReports = 0;
    bool menu = true;
    std::vector<uint32_t> ran;
    bool basicMode = false;
    bool canvasView = true;
    bool editingSystem = false;
    int32_t basicModeFlags = 0;
    std::pair<int32_t, int32_t> format, basicCanvas, frameClient, basicClient, targets;
    double pixelAspect = 0.0;
    int canvasUpdates = 0;
    int32_t textStyleWidth = 0;
    CDispatchObject* fontBar = nullptr;
    CDispatchObject* palette = nullptr;
};

class ClientModesTest : public ::testing::Test
{
protected:
    ~ClientModesTest() override { root->Release(); }
    Variant Call(const char* name, std::vector<Variant> arguments = {}, uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    static Variant Text(const std::string& text) { return Variant::FromString(QString::fromStdString(text)); }
    // A back-picture file: the width, the height, then `pixelBytes` bytes.
    std::string PictureFile(int32_t width, int32_t height, size_t pixelBytes)
    {
        std::string bytes;
        for (int32_t value : {width, height})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
        for (size_t i = 0; i < pixelBytes; ++i)
            bytes.push_back(static_cast<char>(i));
        const std::string path = dir.file("back" + std::to_string(++files) + ".raw");
        test::writeFile(path, bytes);
        return path;
    }

    ModesHost host;
    ScopedService<IRootObjectHost> installed{&host};
    test::TempDir dir;
    int files = 0;
    COrviaObject* root = new COrviaObject;
};

TEST_F(ClientModesTest, AdvancedModeIsSwitchedOnButNeverOff)
{
    EXPECT_EQ(Call("AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(false));
    Call("AdvancedMode", {Variant::FromBool(false)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(host.switches, 0);
    Call("AdvancedMode", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Call("AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(true));
    Call("AdvancedMode", {Variant::FromBool(false)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Call("AdvancedMode", {}, DISPATCH_PROPERTYGET), Variant::FromBool(true));
    EXPECT_EQ(Call("AdvancedModeSave", {}, DISPATCH_PROPERTYGET), Variant::FromBool(false));
}

TEST_F(ClientModesTest, TheBackPictureIsTakenOnlyAtItsExactSize)
{
    Call("RunAdvancedMode", {Text(PictureFile(2, 1, 8))});
    EXPECT_EQ(host.switches, 1);
    EXPECT_EQ(host.redraws, 1);
    ASSERT_EQ(host.picture.width, 2);
    EXPECT_EQ(host.picture.height, 1);
    // Blue and red change places: 0 1 2 3 4 5 6 7 becomes 2 1 0 3 6 5 4 7.
    EXPECT_EQ(host.picture.pixels, (std::vector<uint8_t>{2, 1, 0, 3, 6, 5, 4, 7}));

    const std::string cutShort = dir.file("short.raw");
    test::writeFile(cutShort, std::string("\x01\x00\x00", 3));
    const struct
    {
        const char* what;
        std::string path;
    } refused[] = {
        {"no file", ""},
        {"a missing file", dir.file("missing.raw")},
        {"sizes larger than the file", PictureFile(4096, 4096, 8)},
        {"a file longer than its sizes", PictureFile(1, 1, 8)},
        {"sizes whose product overflows 32 bits", PictureFile(0x10000, 0x10000, 0)},
        {"sizes whose byte count overflows 64 bits", PictureFile(0x7FFFFFFF, 0x7FFFFFFF, 8)},
        {"negative sizes", PictureFile(-1, -2, 8)},
        {"a header cut short", cutShort},
    };
    for (const auto& c : refused) {
        host.picturePath.clear();
        const int redraws = host.redraws;
        Call("RunAdvancedMode", {Text(c.path)});
        EXPECT_TRUE(host.picturePath.isEmpty()) << c.what;
        EXPECT_EQ(host.redraws, redraws + 1) << c.what << ": the canvas is redrawn anyway";
    }
}

// BasicModeSize: the pixel aspect taken only as a real number outside
// editing-system mode, the wide layout only for a canvas above 1000 pixels
// in basic mode, and the canvas sized by its frame or as the view's own
// basic-mode size by flag 0x2.
TEST_F(ClientModesTest, BasicModeSizeSetsTheFormatTheLayoutAndTheSizes)
{
    using Size = std::pair<int32_t, int32_t>;
    struct Case
    {
        const char* what;
        bool editingSystem;
        int32_t flagsBefore;
        int32_t width;
        Variant aspect;
        int32_t flagsAfter;
        double aspectApplied;   // 0: the format was not applied
        bool frameSized;        // else the view's basic-mode canvas size
        bool targetsResized;
    };
    const Case cases[] = {
        {"full interface, a double", false, 0, 1001, Variant::FromR8(1.21237), 0, 1.2124, true, false},
        {"a float", false, 0, 720, Variant::FromR4(1.5f), 0, 1.5, true, false},
        {"a text is no aspect", false, 0, 720, Text("1.2"), 0, 0.0, true, false},
        {"editing system ignores the aspect", true, 0, 720, Variant::FromR8(1.2), 0, 0.0, true, true},
        {"basic mode, 1001 wide (0x40A holds 0x2)", false, 0x4 | 0x1, 1001, Variant(), 0x40B, 0.0, false, false},
        {"basic mode, 1000 wide", false, 0x4 | 0x1, 1000, Variant(), 0x5, 0.0, true, false},
        {"frame around the canvas", false, 0x2, 800, Variant(), 0x2, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = ModesHost{};
        host.editingSystem = c.editingSystem;
        host.basicModeFlags = c.flagsBefore;
        Call("BasicModeSize", {Variant::FromI4(c.width), Variant::FromI4(400), Variant::FromI4(1920),
                               Variant::FromI4(1080), c.aspect});
        EXPECT_EQ(host.basicModeFlags, c.flagsAfter);
        EXPECT_EQ(host.textStyleWidth, c.flagsAfter != c.flagsBefore ? c.width : 0);
        EXPECT_DOUBLE_EQ(host.pixelAspect, c.aspectApplied);
        EXPECT_EQ(host.format, c.aspectApplied > 0.0 ? Size(1920, 1080) : Size());
        EXPECT_EQ(host.frameClient, c.frameSized ? Size(c.width, 400) : Size());
        EXPECT_EQ(host.basicCanvas, c.frameSized ? Size() : Size(c.width, 400));
        EXPECT_EQ(host.basicClient, Size(c.width, 400));
        EXPECT_EQ(host.targets, c.targetsResized ? Size(c.width, 400) : Size());
        EXPECT_EQ(host.canvasUpdates, 1);
    }
    // Without an active canvas view nothing is sized.
    host = ModesHost{};
    host.canvasView = false;
    Call("BasicModeSize", {Variant::FromI4(640), Variant::FromI4(480), Variant::FromI4(640), Variant::FromI4(480),
                           Variant::FromR8(1.0)});
    EXPECT_EQ(host.basicClient, Size());
    EXPECT_EQ(host.canvasUpdates, 0);
}

TEST_F(ClientModesTest, OnlyThisUsersProcessesAreWatched)
{
    EXPECT_EQ(Call("ClientProcess", {Variant::FromI4(static_cast<int32_t>(::getpid()))}), Variant::FromBool(true));
    EXPECT_EQ(host.watched, std::vector<int32_t>{static_cast<int32_t>(::getpid())});
    EXPECT_EQ(Call("ClientProcess", {Variant::FromI4(-5)}), Variant::FromBool(false));
    EXPECT_EQ(Call("ClientProcess", {Variant::FromI4(0x3FFFFFFF)}), Variant::FromBool(false)) << "no such process";
    if (::getuid() != 0) {
        // Process 1 runs as the system's own user.
        EXPECT_EQ(Call("ClientProcess", {Variant::FromI4(1)}), Variant::FromBool(false));
    }
    EXPECT_EQ(host.watched.size(), 1u);
}

TEST_F(ClientModesTest, ContextTexts)
{
    const struct
    {
        const char* given;
        const char* context;
    } cases[] = {
        {"MyPlugin", "MyPlugin::"}, {"  MyPlugin::  ", "MyPlugin::"}, {"", "::"}, {":", ":::"},
    };
    for (const auto& c : cases) {
        root->SetContext(QString::fromLatin1(c.given));
        EXPECT_EQ(root->GetContext(), QString::fromLatin1(c.context)) << c.given;
    }
}

// The key's name goes to the main frame as the script gave it (the main
// frame reads it as its macro lines write it).
TEST_F(ClientModesTest, ColourKeysGoToTheMainFrameByName)
{
    for (const char* text : {"Ctrl 3", "Ctrl+Shift 0", "Shift+3", ""}) {
        host.colourKeys.clear();
        Call("ColorKey", {Text(text)});
        EXPECT_EQ(host.colourKeys, std::vector<QString>{QString::fromLatin1(text)}) << text;
    }
}

TEST_F(ClientModesTest, FontNamesAreJoinedByCommas)
{
    EXPECT_EQ(Call("FontNames", {}, DISPATCH_PROPERTYGET), Text(""));
    host.fonts = {QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
    EXPECT_EQ(Call("FontNames", {}, DISPATCH_PROPERTYGET), Text("Arial,Times New Roman"));
}

TEST_F(ClientModesTest, TheFontBarAndPalettesAreTheMainFramesObjects)
{
    EXPECT_EQ(Call("FontBar", {}, DISPATCH_PROPERTYGET).Dispatch(), nullptr) << "no font bar";
    EXPECT_EQ(Call("Palettes", {}, DISPATCH_PROPERTYGET).Dispatch(), nullptr) << "no palette object";
    // Any object of the main frame's: here a second root object.
    auto* bar = new COrviaObject;
    host.fontBar = bar;
    host.palette = bar;
    for (const char* member : {"FontBar", "Palettes"}) {
        Variant object = Call(member, {}, DISPATCH_PROPERTYGET);
        EXPECT_EQ(object.Dispatch(), bar) << member;
        bar->Release(); // the new reference the member handed out
    }
    host.fontBar = host.palette = nullptr;
    bar->Release();
}

TEST_F(ClientModesTest, FontFilesJoinThisRunOnly)
{
    CInstalledFonts fonts;
    ScopedService<CInstalledFonts> fontsInstalled{&fonts};
    test::writeFile(dir.file("not-a-font.ttf"), "plain text");
    EXPECT_EQ(Call("InstallFont", {Text(dir.file("not-a-font.ttf"))}), Variant::FromI4(0));
    EXPECT_EQ(Call("UninstallFont", {Text(dir.file("not-a-font.ttf"))}), Variant::FromI4(0));
    EXPECT_EQ(host.fontChanges, 2) << "the main window hears of each try";
    // A font file the system has.
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (::access(system, R_OK) == 0) {
        EXPECT_EQ(Call("InstallFont", {Text(system)}), Variant::FromI4(1));
        EXPECT_EQ(Call("UninstallFont", {Text(system)}), Variant::FromI4(1));
        EXPECT_EQ(Call("UninstallFont", {Text(system)}), Variant::FromI4(0)) << "only once";
    }
}

TEST_F(ClientModesTest, ComponentsOfTheSceneAreTabSeparated)
{
    EXPECT_EQ(Call("GetComponents", {Variant::FromI4(3)}), Text("Logo.png\tBack\t")) << "without the pixel marker";
    EXPECT_EQ(Call("GetComponents", {Variant::FromI4(5)}), Text("Other\t"));
    EXPECT_EQ(Call("GetComponents", {Variant::FromI4(7)}), Text("")) << "no such kind";
}

TEST_F(ClientModesTest, ConfigMenuCommandsByTextOrPosition)
{
    const auto code = [&](const Variant& item) { return static_cast<int32_t>(Call("ConfigureMenu", {item}).Error()); };
    EXPECT_EQ(code(Text("Preferences")), 1) << "the dialog's answer";
    EXPECT_EQ(code(Variant::FromI2(0)), 1);
    EXPECT_EQ(host.ran, (std::vector<uint32_t>{105, 101}));
    EXPECT_EQ(code(Text("&Preferences")), static_cast<int32_t>(0x80070057u)) << "compared without the marks";
    EXPECT_EQ(code(Variant::FromI4(1)), static_cast<int32_t>(0x80070057u)) << "a separator";
    EXPECT_EQ(code(Variant::FromI4(9)), static_cast<int32_t>(0x80070057u));
    EXPECT_EQ(code(Variant::FromR8(0.0)), static_cast<int32_t>(0x80070057u)) << "a real number";
    host.menu = false;
    EXPECT_EQ(code(Text("Preferences")), static_cast<int32_t>(0x80004003u));
    EXPECT_EQ(host.ran.size(), 2u);
}

TEST_F(ClientModesTest, InputLanguageChangesOnlyInBasicMode)
{
    EXPECT_EQ(Call("InputLangChange", {Variant::FromI4(0), Variant::FromI4(0x409)}), Variant::FromI4(0));
    host.basicMode = true;
    EXPECT_EQ(Call("InputLangChange", {Variant::FromI4(0), Variant::FromI4(0x409)}), Variant::FromI4(1));
}

TEST_F(ClientModesTest, MemoryDiagnostics)
{
    const struct
    {
        const char* what;
        Variant diagnostic;
        Variant argument;
        bool result;
        int reports;
    } cases[] = {
        {"the process's heaps", Variant::FromI4(0), Variant::FromI4(0), true, 1},
        {"the run-time library's heap", Variant::FromI4(0), Variant::FromI4(2), true, 1},
        {"heaps without a second argument", Variant::FromI4(0), Variant::Missing(), false, 0},
        {"the movie library's heaps", Variant::FromI4(0), Variant::FromI4(1), false, 0},
        {"an unknown diagnostic", Variant::FromI4(5), Variant(), false, 0},
        {"no diagnostic", Variant(), Variant(), false, 0},
    };
    for (const auto& c : cases) {
        host.heapReports = 0;
        EXPECT_EQ(Call("MemoryDiagnostic", {c.diagnostic, c.argument}), Variant::FromBool(c.result)) << c.what;
        EXPECT_EQ(host.heapReports, c.reports) << c.what;
    }
}

} // namespace
