// The canvas editor's gestures in the real main window, offscreen: 3D
// characters typed on the canvas stand side by side; a right click on a 3D
// template runs "&Insert Row" of its menu on the caret's row; "Auto
// Follow/Size" of a group's menu shows the auto-follow window for it; "Show
// Media Properties" of a movie's menu opens the movie's dialog, and a cancel
// leaves the movie as it was. A picture dropped with Alt and placed with
// "Centre" becomes the canvas background; "&Graphic File" of the canvas's
// Background menu picks one in the file dialog. A bus client's background
// element imports its file as the canvas background.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/app/InProcessProgram.h"
#include "support/media/MovieClips.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MovieDialog.h"
#include "ui/dialogs/CanvasPanels.h"
#include "ui/dialogs/CustomStatic.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/dialogs/StretchCenterDialog.h"
#include "ui/properties/AutoFollowDlg.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"
#include "views/menus/CanvasMenus.h"
#include "views/ports/EditorToolWindows.h"

#include "AutomationBusClient.h"

#include <QApplication>
#include <QDBusObjectPath>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace canvas_editor_gestures_app_test {

namespace menus = orvia::views::menus;

// A point near the canvas's corner, away from the manipulator at the
// selected object's centre.
constexpr int kCornerOffset = 12;

// `step` runs on the menu a right click opens; a menu it leaves open closes.
void OnPopup(std::function<void(QMenu&)> step)
{
    QTimer::singleShot(50, [step] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        step(*popup);
        QTimer::singleShot(50, [menu = QPointer<QMenu>(popup)] {
            while (menu && menu->isVisible()) {
                QWidget* open = QApplication::activePopupWidget();
                if (!open)
                    break;
                open->close();
            }
        });
    });
}

// Runs the item of `command` in the menu, noting its menu's title.
std::function<void(QMenu&)> Choose(uint32_t command, QString* title)
{
    return [command, title](QMenu& popup) {
        *title = popup.title();
        if (QAction* item = menus::FindItem(popup, command); item && item->isEnabled()) {
            popup.setActiveAction(item);
            QTest::keyClick(&popup, Qt::Key_Return);
        }
    };
}

void RightClickCorner(CMfcglView& view)
{
    view.DrawNow();
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(kCornerOffset, kCornerOffset));
    QCoreApplication::processEvents();
}

double Attribute(CNode& node, int32_t attribute)
{
    CAnimationState* state = node.GetAnimationState(0, 0, false);
    return state ? state->GetAttribute(attribute, true) : std::nan("");
}

QString WritePicture(const orvia::test::TempDir& folder, const char* name)
{
    const QString file = QString::fromStdString(folder.file(name));
    QImage picture(32, 18, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(file));
    return file;
}

class CanvasEditorGesturesApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(CanvasEditorGesturesApp, TypedCharactersAndTheObjectMenusOfATemplateAGroupAndAMovie)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // Typed before any click: the first character stands at the insert
    // point of the fresh canvas, the second one width further on the line.
    view->DrawNow();
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("AB"));
    CNode* a = scene->FindNode("A", nullptr);
    CNode* b = scene->FindNode("B", nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    double firstWidth = 0.0;
    double firstHeight = 0.0;
    a->GetPrimitive()->GetTwoValues(&firstWidth, &firstHeight);
    EXPECT_NEAR(Attribute(*a, orvia::attr::XPosition), 0.0, 1e-6) << "not the window's corner";
    EXPECT_NEAR(Attribute(*a, orvia::attr::YPosition), 0.0, 1e-6);
    EXPECT_NEAR(Attribute(*b, orvia::attr::XPosition) - Attribute(*a, orvia::attr::XPosition), firstWidth, 1e-6);
    EXPECT_NEAR(Attribute(*b, orvia::attr::YPosition), Attribute(*a, orvia::attr::YPosition), 1e-6) << "on one line";

    // A click on the empty canvas places the 3D cursor; two characters typed
    // there: each its own node, the second one width of the first further on.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 240));
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("HI"));
    CNode* h = scene->FindNode("H", nullptr);
    CNode* i = scene->FindNode("I", nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(i, nullptr);
    double width = 0.0;
    double height = 0.0;
    h->GetPrimitive()->GetTwoValues(&width, &height);
    EXPECT_NEAR(Attribute(*i, orvia::attr::XPosition) - Attribute(*h, orvia::attr::XPosition), width, 1e-9);
    EXPECT_NEAR(Attribute(*i, orvia::attr::YPosition), Attribute(*h, orvia::attr::YPosition), 1e-9) << "on one line";

    // A right click with the 3D template selected: its menu's "&Insert Row"
    // puts an empty row before the caret's row 2 of 3.
    orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive();
    ASSERT_NE(page, nullptr);
    auto* headline = new C3DTemplate;
    auto* templateNode = new CNode(headline, scene, true);
    templateNode->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(templateNode, nullptr, -1, true), 0);
    document->SelectNode(templateNode, true, false, false, scene);
    headline->ReplaceText(QStringLiteral("One|Two|Three").replace(QLatin1Char('|'), QChar(13)));
    headline->GetPara()->SetSelection(5, 5);
    page->LoadTemplate(*headline, true);
    QString title;
    OnPopup(Choose(orvia::cmd::ID_TEMPLATE_INSERT_ROW, &title));
    RightClickCorner(*view);
    EXPECT_EQ(title, QStringLiteral("Bitmap"));
    EXPECT_EQ(headline->GetUntrimmedText().replace(QChar(13), QLatin1Char('|')), QStringLiteral("One||Two|Three"));

    // A group's menu (the generic object menu): "Auto Follow/Size" shows
    // the auto-follow window for the group.
    CNode* group = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("Lower Third"), scene);
    ASSERT_GE(scene->AddLink(group, nullptr, -1, true), 0);
    document->SelectNode(group, true, false, false, scene);
    title.clear();
    OnPopup(Choose(orvia::cmd::ID_AUTO_FOLLOW, &title));
    RightClickCorner(*view);
    EXPECT_EQ(title, QStringLiteral("GenericObj"));
    auto* panels = dynamic_cast<orvia::ui::CCanvasPanels*>(orvia::Service<orvia::views::IEditorToolWindows>());
    ASSERT_NE(panels, nullptr);
    CAutoFollowDlg* follow = panels->AutoFollowPanel();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->isVisible());
    EXPECT_EQ(follow->Target(), group);

    // A movie's menu: "Show Media Properties" opens its dialog; Cancel
    // changes neither the movie nor its name.
    auto* movie = new orvia::CMoviePrimitive;
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    ASSERT_TRUE(movie->SetMovieFile(clip, false, false, false));
    auto* movieNode = new CNode(movie, scene, true);
    movieNode->SetName(QStringLiteral("Media--") + movie->GetMovieName());
    const std::string movieName = movieNode->GetName();
    ASSERT_GE(scene->AddLink(movieNode, nullptr, -1, true), 0);
    document->SelectNode(movieNode, true, false, false, scene);
    int dialogs = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<orvia::ui::CMovieDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        dialog->findChild<orvia::ui::CWideRichEdit*>()->SetWindowTextW(QStringLiteral("/clips/other.mov"));
        dialog->reject();
    });
    poll.start();
    title.clear();
    OnPopup(Choose(orvia::cmd::ID_SHOW_MEDIA_PROPERTIES, &title));
    RightClickCorner(*view);
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Bitmap"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(movie->GetMovieMgr().GetPath().contains(QStringLiteral("other.mov"))) << "a cancel keeps the movie";
    EXPECT_EQ(movieNode->GetName(), movieName);
}

class CanvasBackgroundGesturesApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(CanvasBackgroundGesturesApp, ADroppedPictureCentredAndAGraphicFileFromTheBackgroundMenu)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    orvia::test::TempDir folder;
    const QString plate = WritePicture(folder, "plate.png");

    // Dropped with Alt: the stretch-or-centre popup asks; "Centre" makes
    // the picture the canvas background at its own size.
    view->DrawNow();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(plate)});
    const QPoint at(80, 60);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::AltModifier);
    QCoreApplication::sendEvent(view, &drop);
    CStretchCenterDialog* popup = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if ((popup = dynamic_cast<CStretchCenterDialog*>(widget)))
            break;
    }
    ASSERT_NE(popup, nullptr) << "the placement popup opened";
    const QWidget* centre = popup->Item(CStretchCenterDialog::kCenter);
    const QPoint global = centre->mapToGlobal(centre->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, popup->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    C2DObjectPrimitive* background = document->GetBackgroundImage();
    ASSERT_NE(background, nullptr) << "the picture is the canvas background";
    EXPECT_EQ(background->GetPathAndFile(), plate);
    EXPECT_EQ(background->GetFitMode(), 1) << "centred";

    // "Change background": the Background menu's "&Graphic File" asks for
    // the picture and its placement; sized to fit it takes square pixels.
    const QString badge = WritePicture(folder, "badge.png");
    const QString folderPath = QString::fromStdString(folder.path());
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        asked = true;
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
            if (radio->text() == QStringLiteral("Size to Fit"))
                radio->click();
        }
        dialog->setDirectory(folderPath);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("badge.png"));
        dialog->accept();
    });
    poll.start();
    QString title;
    OnPopup(Choose(orvia::cmd::ID_GRAPHIC_BACKGROUND, &title));
    EXPECT_TRUE(view->OnCommand(orvia::cmd::ID_CHANGE_BACKGROUND));
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Background"));
    EXPECT_TRUE(asked) << "the graphic file dialog opened";
    background = document->GetBackgroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetPathAndFile(), badge);
    EXPECT_EQ(background->GetFitMode(), 0) << "sized to fit";
    EXPECT_DOUBLE_EQ(background->GetPixelAspect(), 1.0);
}

class CanvasBackgroundImportBus : public orvia::test::ProgramOnBusTest
{
};

QString BusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return orvia::test::Value(reply).value<QDBusObjectPath>().path();
}

TEST_F(CanvasBackgroundImportBus, TheBackgroundElementsFileIsImportedCentredOrSizedToFit)
{
    using orvia::test::Invoke;
    constexpr uint kGet = 2;
    constexpr uint kPut = 4;
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    orvia::test::TempDir folder;
    const QString plate = WritePicture(folder, "plate.png");
    QDBusConnection client = Connect(QStringLiteral("background-import-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = orvia::test::CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = BusPath(Invoke(client, root, "ActiveCanvas", kGet, {}));
    const QString sceneObject = BusPath(Invoke(client, canvas, "Scene", kGet, {}));
    const QString background = BusPath(Invoke(client, sceneObject, "Background", kGet, {}));
    ASSERT_FALSE(background.isEmpty());
    struct Case
    {
        int applyMode;
        int fitMode;
    };
    // Apply mode 1 centres, 0 sizes to fit.
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        Invoke(client, background, "ApplyMode", kPut, {c.applyMode});
        Invoke(client, background, "FileName", kPut, {plate});
        C2DObjectPrimitive* image = document->GetBackgroundImage();
        ASSERT_NE(image, nullptr) << c.applyMode;
        EXPECT_EQ(image->GetPathAndFile(), plate);
        EXPECT_EQ(image->GetFitMode(), c.fitMode) << c.applyMode;
    }
}

} // namespace canvas_editor_gestures_app_test
