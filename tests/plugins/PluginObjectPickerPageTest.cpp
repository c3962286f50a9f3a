// The plug-in object's user interface: the "3D Primitives" picker over the
// loaded libraries, the dialog interface through which a library's dialog
// keys the object's parameters with undo (one step per drag), the object's
// dialog kept per parent, and the "3D Primitive" page.

#include "support/document/OneSceneFrameBuffers.h"
#include "support/WidgetApplication.h"
#include "support/plugins/ObjectLibraryFixture.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "plugins/objects3d/PluginExDialogInterface.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/dialogs/PluginObjectDlg.h"
#include "plugins/objects3d/dialogs/PluginPropPage.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using orvia::plugins::CPluginExDialogInterface;
using orvia::plugins::CPluginExObject;
using orvia::plugins::CPluginObjectDlg;
using orvia::plugins::CPluginPropPage;

constexpr int32_t kWidthAttribute = 1000;

class PluginObjectPicker : public orvia::test::ObjectLibraryTest
{
protected:
    QApplication& m_app = orvia::test::WidgetApplication();
};

TEST_F(PluginObjectPicker, WithoutALibraryTheListIsEmptyAndOkChoosesNone)
{
    CPluginObjectDlg dialog(nullptr, *m_manager);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("3D Primitives"));
    EXPECT_EQ(dialog.GetList()->count(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.GetChosenLibrary(), nullptr);
}

TEST_F(PluginObjectPicker, EachLibraryIsAMaskedIconAndOkChoosesTheSelectedOne)
{
    ASSERT_TRUE(Load("object_box"));
    ASSERT_TRUE(Load("object_minimal"));
    CPluginObjectDlg dialog(nullptr, *m_manager);
    QListWidget* list = dialog.GetList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Test Box"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Minimal Box"));
    const QImage icon = list->item(0)->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(icon.pixel(2, 2)), 0) << "magenta is transparent";
    EXPECT_EQ(icon.pixel(32, 32), qRgb(0, 0, 0xFF)) << "the blue square shows";

    // Nothing selected: none; the second one selected: it; Cancel: none.
    dialog.accept();
    EXPECT_EQ(dialog.GetChosenLibrary(), nullptr);
    list->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.GetChosenLibrary(), m_manager->FindById(1));
    dialog.reject();
    EXPECT_EQ(dialog.GetChosenLibrary(), nullptr);
}

// A box on a node of the canvas document's current scene.
class PluginObjectDialogPage : public orvia::test::ObjectLibraryTest
{
protected:
    QApplication& m_app = orvia::test::WidgetApplication();
    void SetUp() override
    {
        ObjectLibraryTest::SetUp();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(m_scene.get()));
        m_canvas = std::make_unique<orvia::ScopedService<CTimelineDoc>>(m_document.get());
        ASSERT_TRUE(Load("object_box"));
        CNode* node = m_manager->MakePluginObject(*m_scene, QStringLiteral("Test Box"));
        ASSERT_NE(node, nullptr);
        ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        m_node = node;
        m_box = dynamic_cast<CPluginExObject*>(node->GetPrimitive());
        m_document->GetUndoList().Clear(true);
    }
    void TearDown() override
    {
        m_canvas.reset();
        m_document.reset();
        ObjectLibraryTest::TearDown();
    }
    double Width(int32_t frame)
    {
        double value = 0.0;
        EXPECT_TRUE(m_node->GetAttributeAt(kWidthAttribute, &value, frame, 0));
        return value;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_canvas;
    CNode* m_node = nullptr;
    CPluginExObject* m_box = nullptr;
};

TEST_F(PluginObjectDialogPage, ADragWithTheButtonHeldIsOneUndoStepAtRelease)
{
    // A window of the test's own takes the button, as the library's slider would.
    QWidget surface;
    surface.resize(100, 100);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    CPluginExDialogInterface face(&surface, *m_box);
    ASSERT_EQ(m_document->GetCurrentScene(), m_node->GetScene());
    ASSERT_NE(m_node->GetAnimationState(0, 0), nullptr);
    const double before = Width(0);
    QTest::mousePress(surface.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    for (double value : {2.5, 3.0, 3.5})
        EXPECT_TRUE(face.SetParam(0, value, 1));
    EXPECT_TRUE(face.HasPendingUndo());
    EXPECT_FALSE(m_document->GetUndoList().CanUndo()) << "nothing is added while the button is held";
    QTest::mouseRelease(surface.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(face.SetParam(0, 4.0, 1));
    EXPECT_FALSE(face.HasPendingUndo());
    EXPECT_DOUBLE_EQ(Width(0), 4.0);
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    EXPECT_DOUBLE_EQ(Width(0), before);
    EXPECT_FALSE(m_document->GetUndoList().CanUndo()) << "the whole drag was one step";
}

TEST_F(PluginObjectDialogPage, KindSevenKeysFrameZeroAndIndicesAbove999AreRefused)
{
    m_node->GetActiveTransformation()->SetCurrentFrame(10);
    ASSERT_EQ(m_box->GetCurrentFrame(), 10);
    CPluginExDialogInterface face(nullptr, *m_box);
    EXPECT_TRUE(face.SetParam(0, 5.0, CPluginExDialogInterface::kFirstFrameKind));
    double value = 0.0;
    int32_t interpolation = 0;
    EXPECT_TRUE(m_node->GetKey(kWidthAttribute, 0, &value, &interpolation, nullptr));
    EXPECT_DOUBLE_EQ(value, 5.0);
    EXPECT_FALSE(m_node->GetKey(kWidthAttribute, 10, &value, &interpolation, nullptr));
    EXPECT_FALSE(face.SetParam(1000, 1.0, 0));
    EXPECT_FALSE(face.GetParam(1000, &value));
    EXPECT_TRUE(face.GetParam(0, &value));
    EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST_F(PluginObjectDialogPage, AnotherParentGetsANewInterfaceAndTheOldOneIsRefused)
{
    QWidget first;
    QWidget second;
    QWidget* dialog = m_box->GetParamDialog(&first);
    ASSERT_NE(dialog, nullptr);
    CPluginExDialogInterface* old = m_box->GetDialogInterface();
    EXPECT_EQ(m_box->GetParamDialog(&first), dialog) << "the same parent keeps its dialog";
    EXPECT_EQ(m_box->GetDialogInterface(), old);
    m_box->GetParamDialog(&second);
    ASSERT_NE(m_box->GetDialogInterface(), old);
    // The earlier dialog still holds the old interface: its calls do nothing.
    EXPECT_TRUE(old->IsRetired());
    EXPECT_FALSE(old->SetParam(0, 9.0, 0));
    EXPECT_DOUBLE_EQ(Width(0), 2.0);
}

TEST_F(PluginObjectDialogPage, ThePageShowsTheLibrarysDialogOrSaysTheNodeIsNoPrimitive)
{
    CPluginPropPage page;
    page.resize(300, 200);
    page.show();
    page.SetObject(nullptr);
    EXPECT_TRUE(page.GetNotice()->isVisible());
    EXPECT_EQ(page.GetNotice()->text(), QStringLiteral("The selected node is not a 3D Primitive."));
    EXPECT_EQ(page.GetShownDialog(), nullptr);

    page.SetObject(m_box);
    EXPECT_FALSE(page.GetNotice()->isVisible());
    QWidget* dialog = page.GetShownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), QPoint(0, CPluginPropPage::kDialogTop));
    EXPECT_GT(page.GetImmediateBox()->y(), dialog->geometry().bottom());
    // The library's slider keys the width through the page's interface.
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("Width"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(35);
    EXPECT_DOUBLE_EQ(Width(0), 3.5);
    EXPECT_TRUE(m_document->GetUndoList().CanUndo());
    // Immediate Mode follows the object and sets it.
    EXPECT_EQ(page.GetImmediateBox()->isChecked(), m_box->IsImmediate());
    page.GetImmediateBox()->click();
    EXPECT_EQ(page.GetImmediateBox()->isChecked(), m_box->IsImmediate());

    // Another node: the dialog goes, the notice comes back.
    CNode* other = new CNode(new CPrimitive(), m_scene.get(), true);
    page.SetObject(other->GetPrimitive());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(page.GetNotice()->isVisible());
}

} // namespace
