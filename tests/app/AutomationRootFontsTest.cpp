// The root object's font, key, Config menu and input-language members as a
// script calls them, on the program with its windows (Qt's offscreen
// platform): colour keys by name and by key press reach the selected text
// object through the main frame, font keys reach the font browser, the font
// names are the font bar's, the Config menu's commands run by text and by
// position, an input language is taken in basic mode only, and a font
// object's ColorIndex is found among the font bar's face swatches.

#include "app/OrviaApp.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FontKeys.h"
#include "mainframe/ports/PreferencePages.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/LogCapture.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/WordManager.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/window/Window2D.h"
#include "ui/FontDlgBar.h"
#include "ui/SwatchCbox.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/ports/BrowserWindows.h"

#include <QMdiSubWindow>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using orvia::Variant;

constexpr uint32_t kRgbMask = 0xFFFFFF;

// The face colour of palette entry `entry` and its second (edge) colour,
// distinct for every entry.
uint32_t FaceOf(int32_t entry)
{
    return 0x000110u * static_cast<uint32_t>(entry + 1);
}
uint32_t SecondOf(int32_t entry)
{
    return 0x030000u * static_cast<uint32_t>(entry + 1);
}

class RecordedLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class FontBrowser : public orvia::IFontKeys
{
public:
    intptr_t ApplyFontKey(const QString& name) override
    {
        names.push_back(name);
        return 1;
    }
    std::vector<QString> names;
};

class AnsweredPreferences : public orvia::IPreferencePages
{
public:
    bool Run(const QString&, orvia::CPreferences&) override
    {
        ++runs;
        return ok;
    }
    bool ok = true;
    int runs = 0;
};

Variant Call(orvia::CDispatchObject* object, const char* member, uint16_t flags, std::vector<Variant> arguments = {})
{
    Variant result;
    EXPECT_EQ(object->InvokeByName(QString::fromLatin1(member), flags, std::move(arguments), &result), orvia::S_OK)
        << member;
    return result;
}

// The program with its windows; the test's root object.
class ProgramUnderTest
{
public:
    ProgramUnderTest() : app(argc(), argv()) {}
    ~ProgramUnderTest()
    {
        if (root)
            root->Release();
    }
    bool Start()
    {
        const bool started = app.InitInstance();
        ::unsetenv("DISPLAY");
        root = new orvia::automation::COrviaObject;
        return started;
    }

    static int& argc()
    {
        static int count = 1;
        return count;
    }
    static char** argv()
    {
        static char name[] = "orvia";
        static char* values[] = {name, nullptr};
        return values;
    }

    orvia::test::LogCapture log;
    COrviaApp app;
    orvia::automation::COrviaObject* root = nullptr;
};

TEST(AutomationRootFonts, ColourAndFontKeysReachTheSelectedTextObject)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start());
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = program.app.GetMainWindow();
    orvia::CMainFrame* frame = program.app.GetMainFrame();
    CTimelineDoc* document = program.app.GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    for (int32_t entry = 0; entry < ROVUColorGradient::kEntries; ++entry) {
        frame->GetPalettes().SetPaletteEntryColor(0, entry, FaceOf(entry));
        frame->GetPalettes().SetPaletteEntryColor(1, entry, SecondOf(entry));
    }
    RecordedLines macro;
    orvia::ScopedService<orvia::IMacroRecorder> recording(&macro);

    auto* window2d = new CWindow2D(CWindow2D::kText);
    window2d->SetSize(320, 60);
    window2d->SetWindowRect({0, 0, 320, 60});
    window2d->LegacyWindow().Resize({0, 0, 320, 60});
    window2d->LegacyWindow().DLObject().AddWideText(QStringLiteral("Scores"));
    auto* textNode = new CNode(window2d, scene, true);
    textNode->SetName(QStringLiteral("Scores"));
    ASSERT_GE(scene->AddLink(textNode, nullptr, -1, true), 0);
    document->SelectNode(textNode, true, false, false);
    const auto face = [&] { return window2d->LegacyWindow().DefaultEffects().FaceColorWithAlpha() & kRgbMask; };
    const auto second = [&] { return window2d->LegacyWindow().DefaultEffects().EdgeColorWithAlpha(0) & kRgbMask; };

    // By name, as a script line names the key: Ctrl+Shift 0 is key 10.
    const struct
    {
        const char* name;
        int32_t key; // 0: no colour key
    } names[] = {
        {"Ctrl 3", 3}, {"Ctrl+Shift 0", 10}, {"Ctrl+Shift 7", 17}, {"Ctrl 9", 9},
        {"Ctrl+Shift 8", 0}, {"Ctrl 0", 0}, {"Shift 3", 0}, {"Ctrl", 0},
        // The trailing digits are read backwards: "10" reads 1.
        {"Ctrl 10", 1},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        const uint32_t faceBefore = face();
        macro.lines.clear();
        Call(program.root, "ColorKey", orvia::DISPATCH_METHOD, {Variant::FromString(QString::fromLatin1(c.name))});
        if (c.key == 0) {
            EXPECT_EQ(face(), faceBefore);
            EXPECT_TRUE(macro.lines.empty());
            continue;
        }
        EXPECT_EQ(face(), FaceOf(c.key - 1));
        EXPECT_EQ(second(), SecondOf(c.key - 1));
        ASSERT_EQ(macro.lines.size(), 1u);
        EXPECT_EQ(macro.lines[0], QStringLiteral("Orvia.ColorKey \"%1\"\r\n").arg(orvia::CMainFrame::ColorKeyName(c.key)));
    }

    // By key press, through the main window's shortcut table: Ctrl+0 is key
    // 10, recorded under its "Ctrl+Shift" name; Ctrl+Shift+1 is key 11.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        int32_t colourKey;
        const char* recorded;
    } presses[] = {
        {Qt::Key_0, Qt::ControlModifier, 10, "Ctrl+Shift 0"},
        {Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, 11, "Ctrl+Shift 1"},
        {Qt::Key_2, Qt::ControlModifier, 2, "Ctrl 2"},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(c.recorded);
        macro.lines.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.held);
        QApplication::sendEvent(window, &press);
        EXPECT_EQ(face(), FaceOf(c.colourKey - 1));
        ASSERT_EQ(macro.lines.size(), 1u);
        EXPECT_EQ(macro.lines[0], QStringLiteral("Orvia.ColorKey \"%1\"\r\n").arg(QString::fromLatin1(c.recorded)));
    }

    // A 3D template takes the key's face colour too.
    auto* headline = new C3DTemplate;
    auto* templateNode = new CNode(headline, scene, true);
    templateNode->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(templateNode, nullptr, -1, true), 0);
    LOGFONTA typing{};
    typing.lfHeight = -40;
    typing.lfWeight = 400;
    std::strncpy(typing.lfFaceName, "DejaVu Sans", sizeof typing.lfFaceName - 1);
    headline->SetDefaultFont(typing);
    headline->ReplaceText(QStringLiteral("Rates"));
    document->SelectNode(templateNode, true, false, false);
    headline->SetSelection(0, 5);
    Call(program.root, "ColorKey", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("Ctrl 5"))});
    orvia::LogFontA font{};
    EFFPAR record;
    ASSERT_TRUE(headline->GetSelectionFormat(&font, &record));
    EXPECT_EQ(record.FaceColorWithAlpha() & kRgbMask, FaceOf(4));

    // An object that takes no colour keys changes nothing but the line is recorded.
    auto* picture = new CNode(new C2DObjectPrimitive, scene, true);
    picture->SetName(QStringLiteral("Picture"));
    ASSERT_GE(scene->AddLink(picture, nullptr, -1, true), 0);
    document->SelectNode(picture, true, false, false);
    macro.lines.clear();
    EXPECT_FALSE(frame->ApplyColorKey(4));
    EXPECT_EQ(macro.lines.size(), 1u);

    // Font keys: the browser applies the named key; without one nothing is
    // applied and nothing recorded (the browser the start opened is closed).
    if (auto* browsers = orvia::Service<orvia::ui::IBrowserWindows>()) {
        for (const orvia::ui::BrowserWindowState& state : browsers->Browsers())
            state.frame->close();
    }
    macro.lines.clear();
    Call(program.root, "FontKey", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("Alt + 3"))});
    EXPECT_TRUE(macro.lines.empty());
    {
        FontBrowser browser;
        orvia::ScopedService<orvia::IFontKeys> open(&browser);
        Call(program.root, "FontKey", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("Alt + 3"))});
        EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_SHIFT_FONT_KEY_FIRST));
        EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_FONT_KEY_LAST));
        EXPECT_EQ(browser.names, (std::vector<QString>{QStringLiteral("Alt + 3"), QStringLiteral("Alt + Shift + 0"),
                                                       QStringLiteral("Alt + 9")}));
        ASSERT_EQ(macro.lines.size(), 3u);
        EXPECT_EQ(macro.lines[1], QStringLiteral("Orvia.FontKey \"Alt + Shift + 0\"\r\n"));
        // A key text with a quote stays one string of the recorded line.
        macro.lines.clear();
        Call(program.root, "FontKey", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("A\" : Stop : \""))});
        ASSERT_EQ(macro.lines.size(), 1u);
        EXPECT_EQ(macro.lines[0], QStringLiteral("Orvia.FontKey \"A\"\" : Stop : \"\"\"\r\n"));
    }
}

TEST(AutomationRootFonts, FontNamesConfigMenuAndInputLanguage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start());
    CMainFrameWnd* window = program.app.GetMainWindow();
    ASSERT_NE(window, nullptr);

    // The font names are the font bar's font box, joined with ",".
    auto* fonts = dynamic_cast<orvia::ui::CFontDlgBar*>(window->GetFontBar());
    ASSERT_NE(fonts, nullptr);
    ASSERT_GT(fonts->FontBox()->count(), 0) << "the font database lists the system's fonts";
    const auto names = [&] { return Call(program.root, "FontNames", orvia::DISPATCH_PROPERTYGET).String(); };
    EXPECT_EQ(names(), fonts->FontNames().join(QLatin1Char(',')));
    fonts->FontBox()->clear();
    EXPECT_EQ(names(), QString());
    fonts->FontBox()->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(names(), QStringLiteral("Alpha,Beta"));
    // A font file added or taken away makes the box list the fonts again.
    Call(program.root, "UninstallFont", orvia::DISPATCH_METHOD, {Variant::FromString(QStringLiteral("/none.ttf"))});
    EXPECT_FALSE(fonts->FontNames().contains(QStringLiteral("Alpha")));
    EXPECT_GT(fonts->FontBox()->count(), 0);

    // The Config menu by text (without its "&") and by position.
    AnsweredPreferences pages;
    orvia::ScopedService<orvia::IPreferencePages> preferences(&pages);
    const auto configure = [&](Variant item) {
        return Call(program.root, "ConfigureMenu", orvia::DISPATCH_METHOD, {std::move(item)}).Error();
    };
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(configure(Variant::FromString(QStringLiteral("Preferences"))), 0);
    EXPECT_EQ(pages.runs, 1);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << "the window stays topmost";
    pages.ok = false;
    EXPECT_EQ(configure(Variant::FromString(QStringLiteral("Preferences"))), 1) << "cancelled";
    std::vector<CMainFrameWnd::ConfigMenuItem> items;
    ASSERT_TRUE(window->ConfigMenuItems(&items));
    int16_t preferencesAt = -1;
    int32_t separatorAt = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].command == orvia::cmd::ID_MODIFY_PREFERENCES)
            preferencesAt = static_cast<int16_t>(i);
        if (items[i].command == 0 && separatorAt < 0)
            separatorAt = static_cast<int32_t>(i);
    }
    ASSERT_GE(preferencesAt, 0);
    ASSERT_GE(separatorAt, 0);
    EXPECT_EQ(items[static_cast<size_t>(preferencesAt)].text, QStringLiteral("&Preferences"));
    EXPECT_EQ(configure(Variant::FromI2(preferencesAt)), 1);
    EXPECT_EQ(pages.runs, 3);
    const struct
    {
        const char* name;
        Variant item;
    } refused[] = {
        {"a separator", Variant::FromI4(separatorAt)},
        {"past the end", Variant::FromI4(static_cast<int32_t>(items.size()))},
        {"a real number", Variant::FromR8(preferencesAt)},
        {"a text no item has", Variant::FromString(QStringLiteral("&Preferences"))},
        {"the text in another case", Variant::FromString(QStringLiteral("preferences"))},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(configure(c.item), orvia::E_INVALIDARG) << c.name;
    }
    EXPECT_EQ(pages.runs, 3);
    // The operator's way to the same command: the menu's item, through the
    // window's command table.
    EXPECT_TRUE(window->GetMenuBar()->Choose(window->GetMenuBar()->ConfigurationMenu(), orvia::cmd::ID_MODIFY_PREFERENCES));
    EXPECT_EQ(pages.runs, 4);

    // The input language: not taken outside basic mode; in basic mode the
    // text engine's complex-script switches follow the language.
    const bool complexBefore = CWordManager::Enabled();
    const bool digitsBefore = CWordManager::DigitSubstitute();
    const auto change = [&](int32_t charSet, int32_t locale) {
        return Call(program.root, "InputLangChange", orvia::DISPATCH_METHOD,
                    {Variant::FromI4(charSet), Variant::FromI4(locale)})
            .Int64();
    };
    CWordManager::Enabled(false);
    EXPECT_EQ(change(178, 0x0401), 0);
    EXPECT_FALSE(CWordManager::Enabled());
    EXPECT_EQ(orvia::CurrentKeyboardLayout() & 0xFFFF, 0x0401u) << "the input locale is activated";
    orvia::automation::IRootObjectHost* host = orvia::automation::RootObjectHost();
    ASSERT_NE(host, nullptr);
    host->SetBasicModeFlags(2);
    const struct
    {
        int32_t locale;
        int32_t answer;
        bool complex;
        bool digits;
    } languages[] = {
        {0x0401, 1, true, true},   // Arabic
        {0x040D, 1, true, false},  // Hebrew
        {0x0420, 1, true, true},   // Urdu
        {0x0409, 1, true, false},  // English: complex scripts stay as they are
        {0x0000, 0, true, false},  // no language: no layout, not offered
    };
    for (const auto& c : languages) {
        EXPECT_EQ(change(0, c.locale), c.answer) << std::hex << c.locale;
        EXPECT_EQ(CWordManager::Enabled(), c.complex) << std::hex << c.locale;
        EXPECT_EQ(CWordManager::DigitSubstitute(), c.digits) << std::hex << c.locale;
    }
    host->SetBasicModeFlags(0);
    CWordManager::Enabled(complexBefore);
    CWordManager::DigitSubstitute(digitsBefore);
    EXPECT_EQ(program.log.Count("Plugin", "Orvia.InputLangChange called (178, 401) => Saudi Arabia (ar)"), 1u);
    EXPECT_EQ(program.log.Count("Plugin", "Orvia.InputLangChange Processed By Main Window"), 4u);

    // The font bar as an automation object: its swatches, and its palettes
    // saved to a file and recalled from it (last: the palettes make the
    // settings file large, and every later setting rewrites it).
    orvia::CMainFrame* frame = program.app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    orvia::CDispatchObject* bar = orvia::DispatchOf(Call(program.root, "FontBar", orvia::DISPATCH_PROPERTYGET));
    ASSERT_NE(bar, nullptr);
    {
        orvia::CDispatchObject* face = orvia::DispatchOf(Call(bar, "Face", orvia::DISPATCH_PROPERTYGET));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(Call(face, "ColorType", orvia::DISPATCH_METHOD, {Variant::FromI4(3)}).Int64(), 0);
        face->Release();
        QTemporaryDir files;
        const QString saved = files.filePath(QStringLiteral("palettes.reg"));
        frame->GetPalettes().SetPaletteEntryColor(0, 4, 0x445566);
        EXPECT_NE(Call(bar, "SavePalette", orvia::DISPATCH_METHOD, {Variant::FromString(saved)}).Bool(), 0);
        frame->GetPalettes().SetPaletteEntryColor(0, 4, 0x000001);
        EXPECT_NE(Call(bar, "RecallPalette", orvia::DISPATCH_METHOD, {Variant::FromString(saved)}).Bool(), 0);
        EXPECT_EQ(frame->GetPalettes().GetEntry(0, 4)->color, 0x445566u);
        EXPECT_EQ(fonts->FaceSwatch()->itemData(5).toInt(), 0x445566) << "the swatches are built again";
        EXPECT_EQ(Call(bar, "RecallPalette", orvia::DISPATCH_METHOD,
                       {Variant::FromString(files.filePath(QStringLiteral("none.reg")))})
                      .Bool(),
                  0);
        frame->GetPalettes().SetPaletteEntryColor(1, 6, 0x010203);
        Call(bar, "UpdateCombo", orvia::DISPATCH_METHOD, {Variant::FromI4(1), Variant::FromI4(7)});
        EXPECT_EQ(fonts->EdgeSwatch()->itemData(7).toInt(), 0x010203);
    }
    bar->Release();
}

// A font object's ColorIndex is where its face colour stands in the font
// bar's face swatches (0-based, item 0 being the colour in use), -1 for a
// colour not listed; setting it takes that swatch's palette entry.
TEST(AutomationRootFonts, ColorIndexIsTheFaceColoursPlaceInTheFontBar)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start());
    CMainFrameWnd* window = program.app.GetMainWindow();
    orvia::CMainFrame* frame = program.app.GetMainFrame();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(frame, nullptr);
    auto* fonts = dynamic_cast<orvia::ui::CFontDlgBar*>(window->GetFontBar());
    ASSERT_NE(fonts, nullptr);
    for (int32_t entry = 0; entry < ROVUColorGradient::kEntries; ++entry)
        frame->GetPalettes().SetPaletteEntryColor(0, entry, FaceOf(entry));
    fonts->FaceSwatch()->Rebuild();

    EFFPAR effects;
    effects.SetFaceColorWithAlpha(FaceOf(2) | 0xFF000000u);
    auto* font = new orvia::automation::CFontProxy(orvia::automation::CFontRecords::Copy(orvia::LogFontA{}, effects));
    EXPECT_EQ(Call(font, "ColorIndex", orvia::DISPATCH_PROPERTYGET).Int64(), 3) << "entry 2 shows in swatch item 3";
    Call(font, "Color", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(0x123456)});
    EXPECT_EQ(Call(font, "ColorIndex", orvia::DISPATCH_PROPERTYGET).Int64(), -1) << "not in the swatches";
    Call(font, "ColorIndex", orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(7)});
    EXPECT_EQ(Call(font, "ColorIndex", orvia::DISPATCH_PROPERTYGET).Int64(), 7) << "the swatch it was set from";
    font->Release();
}

} // namespace
