// The "3D Object Properties" dialog: the size on disk in its units, a typed
// model file that does not exist (Tab restores the old one with "%s not
// found."), Escape leaving a typed file unapplied, the name and update
// switches written into the node and the model, and the dialog as the
// property bars give it to the canvas view.

#include "ui/properties/Object3DDialog.h"
#include "ui/properties/PropertyBars.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace orvia::ui {
namespace {

TEST(Object3DDialogSize, SizeOnDiskInItsUnits)
{
    const struct
    {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Size on Disk: 0.00 Bytes"},
        {1000, "Size on Disk: 1000.00 Bytes"},
        {1500, "Size on Disk: 1.50 KB"},
        {1000000, "Size on Disk: 1000.00 KB"},
        {2500000, "Size on Disk: 2.50 MB"},
        {5368709120ull, "Size on Disk: 5368.71 MB"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(C3DObjectDialog::SizeOnDiskText(one.bytes), QString::fromLatin1(one.text)) << one.bytes;
}

class Object3DDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        m_model = m_folder.file("Cube.obj");
        std::ofstream(m_model) << std::string(1500, '#');
        m_object = new C3DObjectPrimitive(QString::fromStdString(m_model));
        m_node = new CNode(m_object, nullptr, true);
        m_node->AddRef();
        m_node->SetName(QStringLiteral("Cube"));
        m_dialog = std::make_unique<C3DObjectDialog>();
        m_dialog->SetObject(m_object);
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_node->Release();
    }
    template <typename Control>
    Control* Find(const char* name) const
    {
        return m_dialog->findChild<Control*>(QString::fromLatin1(name));
    }
    // As typed: the edit's text changed by the operator.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        edit->setModified(true);
    }
    void Key(QWidget* target, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    test::TempDir m_folder;
    std::string m_model;
    C3DObjectPrimitive* m_object = nullptr;
    CNode* m_node = nullptr;
    std::unique_ptr<C3DObjectDialog> m_dialog;
};

TEST_F(Object3DDialogTest, ShowsTheModelAndWritesNameAndSwitches)
{
    EXPECT_EQ(Find<QLineEdit>("Name")->text(), QStringLiteral("Cube"));
    EXPECT_EQ(Find<QLabel>("Triangles")->text(), QStringLiteral("0 Triangles"));
    EXPECT_EQ(Find<QLabel>("Size on Disk")->text(), QStringLiteral("Size on Disk: 1.50 KB"));
    EXPECT_EQ(Find<QLineEdit>("Filename")->text(), QString::fromStdString(m_model));

    auto* name = Find<QLineEdit>("Name");
    name->setText(QStringLiteral("Globe"));
    Q_EMIT name->textEdited(name->text());
    EXPECT_EQ(m_node->GetNodeName(), QStringLiteral("Globe"));

    Find<QCheckBox>("Ext. Update")->click();
    EXPECT_TRUE(Find<QCheckBox>("VL Update")->isChecked()) << "Ext. Update needs VL Update";
    EXPECT_EQ(m_object->GetExternalUpdate(), 1);
    EXPECT_EQ(m_object->GetRemoteUpdate(), 1);
    Find<QCheckBox>("VL Update")->click();
    EXPECT_EQ(m_object->GetExternalUpdate(), 0) << "no VL Update, no Ext. Update";
    EXPECT_EQ(m_object->GetRemoteUpdate(), 0);

    Find<QCheckBox>("Embed Textures")->click();
    EXPECT_TRUE(m_object->GetEmbeddedTextures());
    auto* maintain = Find<QCheckBox>("Maintain Surfaces on Replace");
    EXPECT_EQ(maintain->isChecked(), m_object->GetKeepMaterials());
    maintain->click();
    EXPECT_EQ(m_object->GetKeepMaterials(), maintain->isChecked());
}

TEST_F(Object3DDialogTest, AMissingFileIsNotAppliedAndNamedInTheMessage)
{
    m_dialog->show();
    auto* file = Find<QLineEdit>("Filename");
    file->setFocus();
    const QString missing = QString::fromStdString(m_folder.file("Missing.obj"));
    Type(file, missing);
    PromptCollector prompts;
    Key(file, Qt::Key_Tab);
    m_dialog->ApplyFileName();  // leaving the edit, also where the platform gives no focus change
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, missing + QStringLiteral(" not found."));
    EXPECT_EQ(file->text(), QString::fromStdString(m_model)) << "the old file is shown again";
}

TEST_F(Object3DDialogTest, EscapeAppliesNothing)
{
    m_dialog->show();
    auto* file = Find<QLineEdit>("Filename");
    file->setFocus();
    Type(file, QStringLiteral("/nowhere/Other.obj"));
    PromptCollector prompts;
    Key(file, Qt::Key_Escape);
    m_dialog->ApplyFileName();
    EXPECT_EQ(prompts.Count(), 0u) << "Escape withdrew the typed file";
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_object->GetModelPath(), QString::fromStdString(m_model));
}

TEST_F(Object3DDialogTest, AnObjectWithoutModelFileHasItsFileControlsDisabled)
{
    m_dialog->SetObject(nullptr);
    for (const char* name : {"Embed Geometry", "Embed Textures", "Show in Alt+T", "Maintain Surfaces on Replace",
                             "VL Update", "Ext. Update"})
        EXPECT_FALSE(Find<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_FALSE(Find<QLineEdit>("Filename")->isEnabled());
}

TEST_F(Object3DDialogTest, ThePropertyBarsGiveTheViewsDialogItsObject)
{
    QMainWindow main;
    main.statusBar()->showMessage(QStringLiteral("Ready"));
    CMfcglView view(nullptr);
    bool hidden = false;
    CPropertyBars bars(&main, [&hidden] { return hidden; });
    bars.CreateBars(view, nullptr);
    C3DObjectDialog* dialog = bars.ObjectDialog(view);
    ASSERT_NE(dialog, nullptr);
    bars.SetDialogTarget(view, views::EditingBar::Object3DDialog, m_object);
    EXPECT_EQ(dialog->Object(), m_object);
    hidden = true;
    bars.ShowBar(view, views::EditingBar::Object3DDialog);
    EXPECT_FALSE(bars.IsBarShown(view, views::EditingBar::Object3DDialog)) << "not while the interface is hidden";
    hidden = false;
    main.show();
    bars.ShowBar(view, views::EditingBar::Object3DDialog);
    EXPECT_TRUE(bars.IsBarShown(view, views::EditingBar::Object3DDialog));
    EXPECT_EQ(dialog->frameGeometry().bottom() + 1, main.statusBar()->mapToGlobal(QPoint(0, 0)).y());
    bars.HideBar(view, views::EditingBar::Object3DDialog);
    EXPECT_FALSE(bars.IsBarShown(view, views::EditingBar::Object3DDialog));
    bars.SetDialogTarget(view, views::EditingBar::Object3DDialog, nullptr);
    EXPECT_EQ(dialog->Object(), nullptr);
    bars.DetachView(view);
}

} // namespace
} // namespace orvia::ui
