// The hot-spot dialog in the running program (its windows off screen): the
// message page's "Config HotSpots" shows it on the canvas message, which
// raises the flag the render passes read; an operator gives "Logo" a hot
// spot answering "N" in lift-off mode, each edit recorded as a statement,
// and the dialog follows the page to the next scene shown.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/registry/RegistryStore.h"
#include "support/app/InProcessProgram.h"
#include "touch/TouchLibraries.h"
#include "touch/TouchMode.h"
#include "touch/dialogs/CalibrateTouchBox.h"
#include "touch/dialogs/TouchConfigDlg.h"
#include "touch/dialogs/HotSpotDlg.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"
#include "touch/hotspots/HotSpotRegistry.h"
#include "ui/properties/MessagePropPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace hot_spot_dialog_on_page_test {

class PageLineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

CMessagePropPage* FindMessagePage()
{
    for (QWidget* window : QApplication::allWidgets()) {
        if (auto* page = dynamic_cast<CMessagePropPage*>(window))
            return page;
    }
    return nullptr;
}

QPushButton* FindButton(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

orvia::touch::CHotSpotDlg* FindHotSpotDialog()
{
    for (QWidget* window : QApplication::allWidgets()) {
        if (auto* dialog = dynamic_cast<orvia::touch::CHotSpotDlg*>(window))
            return dialog;
    }
    return nullptr;
}

class HotSpotDialogOnPage : public orvia::test::InProcessProgramTest
{
};

TEST_F(HotSpotDialogOnPage, ConfigHotSpotsShowsTheDialogOnTheCanvasMessageAndItsEditsAreRecorded)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    {
        CTimelineDoc* document = App().GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        std::unique_ptr<CPrimitive> image = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
        ASSERT_TRUE(image);
        auto* logo = new CNode(image.release(), scene, true);
        logo->SetName(QStringLiteral("Logo"));
        ASSERT_GE(scene->AddLink(logo, nullptr, -1, true), 0);
        ASSERT_NE(logo->GetTransformation(), nullptr);

        // The dialog was made hidden with the main window.
        orvia::touch::CHotSpotDlg* dialog = FindHotSpotDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        const orvia::IHotSpotDialog* shown = orvia::Service<orvia::IHotSpotDialog>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->IsShown());

        CMessagePropPage* page = FindMessagePage();
        ASSERT_NE(page, nullptr);
        page->UpdatePage(scene);
        QPushButton* config = FindButton(*page, QStringLiteral("Config HotSpots"));
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->isEnabled()) << "the hot-spot dialog's service is installed";
        config->click();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(shown->IsShown()) << "the render passes draw hot spots";
        EXPECT_EQ(dialog->Scene(), scene);
        EXPECT_EQ(dialog->windowTitle(),
                  QStringLiteral("HotSpot Dialog: \"%1\"").arg(scene->GetActiveTransformName()));

        PageLineRecorder recorder;
        orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);
        auto* nodes = dialog->findChild<QListWidget*>(QStringLiteral("AvailableNodes"));
        ASSERT_NE(nodes, nullptr);
        const QList<QListWidgetItem*> found = nodes->findItems(QStringLiteral("Logo"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        nodes->setCurrentItem(found.front());
        FindButton(*dialog, QStringLiteral("Add"))->click();
        dialog->findChild<QRadioButton*>(QStringLiteral("OnLiftoff"))->click();
        EXPECT_TRUE(orvia::touch::TouchMode::OnLiftoff());
        auto* north = dialog->findChild<QCheckBox*>(QStringLiteral("Gesture1"));
        ASSERT_TRUE(north->isEnabled());
        north->click();

        orvia::touch::CHotSpotMgr* manager = orvia::touch::CHotSpotRegistry::ManagerOf(*logo->GetTransformation());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->Count(), 1);
        EXPECT_TRUE(manager->GetHotSpotObject(0)->GetGesture(1));
        const QString prefix = QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"%1\")")
                                   .arg(logo->GetTransformationName());
        EXPECT_EQ(recorder.lines,
                  (std::vector<QString>{prefix + QStringLiteral(".AddHotSpot()"),
                                        prefix + QStringLiteral(".GetHotSpot(0).SetGesture 1, true")}));

        // "Associate Screen": FB1, a virtual output, can take no HID touch
        // screen and lists only "None", which takes off the layer FB1 had.
        orvia::touch::CTouchLibraries* touch = App().GetTouchLibraries();
        ASSERT_NE(touch, nullptr);
        touch->SetScreenSource(
            [] { return orvia::touch::CHidSensors::Screen{QStringLiteral("DP-2"), QRect(1920, 0, 800, 600)}; },
            [] { return true; });
        touch->Initialize();
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 1"),
                                                      QStringLiteral("HIDTouchScreen"));
        fb1->SetOverlayLayer(touch->CreateOverlayLayer(1));
        ASSERT_TRUE(fb1->HasOverlayLayer());
        QStringList screens;
        bool boundWithNone = true;
        QString stored;
        bool calibrateEnabled = false;
        QString calibrationTitle;
        QTimer::singleShot(0, [&] {
            auto* config = dynamic_cast<orvia::touch::CTouchConfigDlg*>(QApplication::activeModalWidget());
            if (!config)
                return;
            auto* frameBuffers = config->findChild<QComboBox*>(QStringLiteral("FrameBuffers"));
            auto* combo = config->findChild<QComboBox*>(QStringLiteral("TouchScreens"));
            const int first = frameBuffers->findText(QStringLiteral("FrameBuffer 1"));
            frameBuffers->setCurrentIndex(first);
            Q_EMIT frameBuffers->activated(first);
            for (int i = 0; i < combo->count(); ++i)
                screens << combo->itemText(i);
            // "Calibrate" runs the touch calibration of FB1's touch screen.
            auto* calibrate = config->findChild<QPushButton*>(QStringLiteral("Calibrate"));
            calibrateEnabled = calibrate && calibrate->isEnabled();
            QTimer::singleShot(0, [&] {
                auto* box = dynamic_cast<orvia::touch::CCalibrateTouchBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                calibrationTitle = box->windowTitle();
                box->accept();
            });
            if (calibrateEnabled)
                calibrate->click();
            Q_EMIT combo->activated(0);
            boundWithNone = fb1->HasOverlayLayer();
            stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Preferences"),
                                                                 QStringLiteral("Touch Framebuffer 1"));
            config->accept();
        });
        FindButton(*dialog, QStringLiteral("Associate Screen"))->click();
        EXPECT_EQ(screens, QStringList{QStringLiteral("None")});
        EXPECT_TRUE(calibrateEnabled);
        EXPECT_EQ(calibrationTitle, QStringLiteral("Touch Calibration"));
        EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Preferences"),
                                                              QStringLiteral("Touch FB 1 Top Left X"), {}),
                  QStringLiteral("-1.000000"))
            << "OK stores the corners";
        EXPECT_FALSE(boundWithNone) << "\"None\" removes the layer";
        EXPECT_EQ(stored, QString());

        FindButton(*dialog, QStringLiteral("Close"))->click();
        EXPECT_FALSE(shown->IsShown());
        App().SetTouchLiftoff(false);
    }
}

} // namespace hot_spot_dialog_on_page_test
