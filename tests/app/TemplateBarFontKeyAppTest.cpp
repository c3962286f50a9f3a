// A font key pressed in the "2D Text Template" bar of the running program:
// with Alt+3 bound to a font key in the main window's shortcut table, the
// press in the bar's name field gives the field the font browser's record
// of "Alt + 3"; an unbound press changes nothing. The bar's "Set &Bkg"
// menu hands its commands to the canvas view, and "Clear" waits for a
// background. A picture dropped on the background sample becomes the
// background, placed as the operator answers, and the sample shows it.

#include "app/OrviaApp.h"
#include "document/commands/CommandIds.h"
#include "mainframe/ports/FontKeys.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/EngineTypes.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/accel/FrameAccelerators.h"
#include "ui/accel/KeyNames.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/TemplateBackgroundSample.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"
#include "views/ports/DroppedPicturePlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class TemplateBarFontKeyBrowser : public orvia::IFontKeys
{
public:
    intptr_t ApplyFontKey(const QString&) override { return 0; }
    intptr_t GetFontKeyRecord(const QString& name, orvia::LogFontA* font, EFFPAR*) override
    {
        asked = name;
        if (name != QStringLiteral("Alt + 3"))
            return 0;
        std::strncpy(font->lfFaceName, "DejaVu Serif", sizeof(font->lfFaceName) - 1);
        font->lfHeight = -72;
        return 1;
    }
    QString asked;
};

class TemplateBarFontKeyApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarFontKeyApp, AnAltDigitBoundToAFontKeyGivesTheFieldItsFont)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr);
    TemplateBarFontKeyBrowser browser;
    auto installed = std::make_unique<orvia::ScopedService<orvia::IFontKeys>>(&browser);

    orvia::ui::CFrameAccelerators* accelerators = window->GetAccelerators();
    ASSERT_NE(accelerators, nullptr);
    std::vector<orvia::ui::AccelTableEntry> table = accelerators->GetAcceleratorTable();
    table.push_back({static_cast<uint8_t>(orvia::ui::kAccelVirtKey | orvia::ui::kAccelAlt), '3',
                     static_cast<uint16_t>(orvia::cmd::ID_FONT_KEY_FIRST + 3)});
    ASSERT_TRUE(accelerators->ReplaceAcceleratorTable(table));

    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("Name"));
    ASSERT_NE(field, nullptr);

    QKeyEvent unbound(QEvent::KeyPress, Qt::Key_4, Qt::AltModifier, QStringLiteral("4"));
    QApplication::sendEvent(field, &unbound);
    EXPECT_NE(orvia::engine2d::FaceNameOf(bar->FieldFont()), QStringLiteral("DejaVu Serif"));

    QKeyEvent bound(QEvent::KeyPress, Qt::Key_3, Qt::AltModifier, QStringLiteral("3"));
    QApplication::sendEvent(field, &bound);
    EXPECT_EQ(browser.asked, QStringLiteral("Alt + 3"));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(bar->FieldFont()), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bar->FieldFont().lfHeight, -72);
    EXPECT_TRUE(field->text().isEmpty() || !field->text().contains(QLatin1Char('3'))) << "the bar took the key";

    QMenu* menu = bar->BackgroundMenu();
    ASSERT_NE(menu, nullptr);
    QAction* remove = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Delete"))
            remove = action;
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(bar->CanClearBackground()) << "the window has no background";
    EXPECT_FALSE(bar->findChild<QPushButton*>(QStringLiteral("Clear"))->isEnabled());
    const int32_t commands = view->GetCommandCount();
    remove->trigger();
    EXPECT_EQ(view->GetLastCommand(), orvia::cmd::ID_DELETE_BACKGROUND) << "the view runs the menu's command";
    EXPECT_EQ(view->GetCommandCount(), commands + 1);
    installed.reset();
}

// Answers "Center" at once.
class TemplateBarCentreAnswer : public orvia::views::IStretchCenterDialog
{
public:
    void Open(QWidget*, intptr_t value, Chosen chosen) override
    {
        ++asked;
        chosen(1, value);
    }
    int asked = 0;
};

class TemplateBarBackgroundApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarBackgroundApp, APictureDroppedOnTheSampleBecomesTheBackground)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr);
    TemplateBarCentreAnswer answer;
    orvia::ScopedService<orvia::views::IStretchCenterDialog> answering(&answer);

    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    auto* sample = bar->findChild<orvia::ui::CTemplateBackgroundSample*>(QStringLiteral("Background Sample"));
    ASSERT_NE(sample, nullptr);
    const QPoint middle(sample->Picture().width() / 2, sample->Picture().height() / 2);
    EXPECT_EQ(sample->Picture().pixel(middle), orvia::ui::CTemplateBackgroundSample::kNoBackground)
        << "light grey without a background";

    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("backdrop.png"));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sample, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "a local file is taken";
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sample, &drop);
    QApplication::processEvents();
    EXPECT_EQ(answer.asked, 1) << "stretch or centre is asked";
    EXPECT_TRUE(text->HasBackground() || bar->FieldBackground() != nullptr);
    EXPECT_TRUE(bar->CanClearBackground());
    EXPECT_TRUE(bar->findChild<QPushButton*>(QStringLiteral("Clear"))->isEnabled());
    const QColor shown = QColor::fromRgb(sample->Picture().pixel(middle));
    EXPECT_GT(shown.red(), 200) << "the sample shows the picture";
    EXPECT_LT(shown.green(), 60);
}

} // namespace
