// The "2D Text Template" bar's "DB Link" in the running program: the
// database link dialog opens in apply mode on the field under the caret;
// its Apply gives that field the link at once, its stepper moves the
// caret to the next field (whose number and link the dialog then shows),
// and Cancel keeps what was applied.
//
// The program's "Browser" data source lies in an odbc.ini of the test's own
// (the user's file is shared by every program run at the same time, and
// another run's entry would point at a database already gone), and a prompt
// the dialog asks is collected, never shown: a shown error box would wait
// for an answer nobody gives.

#include "app/OrviaApp.h"

#include "assetbrowser/dblink/DBLinkDialog.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "support/app/InProcessProgram.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"
#include "views/ports/PropertyBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace template_bar_db_link_app_test {

class TemplateBarDbLinkApp : public orvia::test::InProcessProgramTest
{
    // Made before SetUp starts the program, which registers "Browser" there.
    orvia::test::CBrowserDbEnvironment m_odbc;
};

QString PromptTexts(const orvia::PromptCollector& prompts)
{
    QString texts;
    for (const orvia::PromptRecord& prompt : prompts.Records())
        texts += prompt.text + u'\n';
    return texts;
}

TEST_F(TemplateBarDbLinkApp, ApplyLinksTheFieldAtOnceAndTheStepperMovesToTheNextField)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start here: " << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr);

    // A text window with two fields; the caret in the first.
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    window->show();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(view->StepTemplateField(false));
    tagTemplate0 first;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&first));
    ASSERT_EQ(bar->Values().number, first.number);

    auto* button = bar->findChild<QPushButton*>(QStringLiteral("DB Link Button"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << "the program installs the link dialog";
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    QString shownFirst;
    QString shownAfterStep;
    bool enabledAfterStep = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<orvia::assetbrowser::CDBLinkDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownFirst = dialog->TemplateNumberEdit()->text();
        dialog->DataSourceBox()->setCurrentText(QStringLiteral("Browser"));
        dialog->TableBox()->setCurrentText(QStringLiteral("Messages"));
        dialog->FieldBox()->setCurrentText(QStringLiteral("Title"));
        dialog->EnableBox()->setChecked(true);
        dialog->ApplyButton()->click();
        dialog->StepButton(true)->click();
        shownAfterStep = dialog->TemplateNumberEdit()->text();
        enabledAfterStep = dialog->EnableBox()->isChecked();
        dialog->reject();
    });
    button->click();
    EXPECT_EQ(prompts.Count(), 0u) << "the data source opened: " << PromptTexts(prompts).toStdString();
    EXPECT_EQ(shownFirst, QString::number(first.number));

    tagTemplate0 second;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&second));
    EXPECT_NE(second.number, first.number) << "the stepper moved the caret";
    EXPECT_EQ(shownAfterStep, QString::number(second.number));
    EXPECT_EQ(second.dataSource, "") << "the second field has no link";
    EXPECT_EQ(second.linkWord & 0xFF, 0);
    EXPECT_FALSE(enabledAfterStep) << "the dialog shows the second field's own link";

    ASSERT_TRUE(view->StepTemplateField(true));
    tagTemplate0 linked;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&linked));
    ASSERT_EQ(linked.number, first.number);
    EXPECT_EQ(linked.dataSource, "Browser") << "the Apply gave the first field its link; Cancel kept it";
    EXPECT_EQ(linked.table, "Messages");
    EXPECT_EQ(linked.column, "Title");
    EXPECT_EQ(linked.linkWord & 0xFF, 1);
}

} // namespace template_bar_db_link_app_test
