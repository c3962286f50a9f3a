// The template fields of the canvas as other windows fill them, on the real
// canvas view with sample message 1 (the "Name" and "Title" windows over a
// plate), each window given a numbered field: values by position and by
// field number, the template update's texts, the field messages through
// the view's receiver (the template bar's, a 3D template's text by name,
// an object's update record), the squeeze messages and the field listing.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "document/undo/UndoList.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/data/UpdateEntry.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/TemplateData.h"
#include "scene/safety/LivenessToken.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/CanvasTextEntryState.h"
#include "views/CanvasViewMessages.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

const CS kFieldCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class FieldLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

// The scene's play entry: the scene events it was sent; its templates are
// enabled until its play state changes.
class FieldPlayEntry : public IScenePlayEntry
{
public:
    bool IsEffectIdle() const override { return true; }
    void SetPlayState(uint32_t, bool) override { templateEnabled = false; }
    void SendSceneEvent(int32_t event) override { events.push_back(event); }
    bool IsTemplateEnabled() const override { return templateEnabled; }
    void SetTemplateEnabled(bool on) override { templateEnabled = on; }
    std::vector<int32_t> events;
    bool templateEnabled = false;
};

// A 3D template that reports two fields of its own, "Left" and "Right".
class FieldTwoSubFieldsTemplate : public C3DTemplate, public ITemplateSubFieldsRole
{
public:
    int32_t NextTemplateSubField(int32_t, int32_t after, QString* name) override
    {
        if (after >= 2)
            return 0;
        if (name)
            *name = after == 0 ? QStringLiteral("Left") : QStringLiteral("Right");
        return after + 1;
    }
    bool GetSubFieldFlag(int32_t, int32_t) const override { return true; }
    QString GetSubFieldFileName(int32_t) const override { return QString(); }
};

class CanvasFieldMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            RegisterCameraAndLightPrimitives();
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kFieldCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kFieldCanvas.width, kFieldCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        const QString path = QString::fromStdString(testDataDir() + "/../../samples/messages/00000001.orv");
        ASSERT_TRUE(m_document->OpenMessage(path));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        if (m_scene)
            m_scene->SetPlayEntry(nullptr);
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }

    CNode* NodeNamed(const std::string& name)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }
    CWindow2D* WindowNamed(const std::string& name)
    {
        CNode* node = NodeNamed(name);
        return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    }
    // A numbered field in the window; its row-based field.
    static CLegacyRowBased* AddField(CWindow2D& window, int32_t number, const QString& text)
    {
        tagTemplate0 settings;
        settings.text = text;
        settings.number = number;
        settings.name = QStringLiteral("Field %1").arg(number);
        EXPECT_NE(window.InsertTemplate(&settings), nullptr);
        CLegacyRowBased* found = nullptr;
        int32_t at = 0;
        QString name;
        for (CLegacyRowBased* field = window.GetNextTemplate(nullptr, &at, 0, &name); field;
             field = window.GetNextTemplate(field, &at, 0, &name)) {
            if (field->Number() == number)
                found = field;
        }
        return found;
    }
    // The fields in the view's order, their texts.
    std::vector<QString> FieldTexts()
    {
        std::vector<QString> texts;
        for (const std::unique_ptr<CTemplateData>& entry : m_view->GetTemplateFieldList(0))
            texts.push_back(entry->GetField() ? entry->GetField()->GetUnicodeText(true, 13) : QString());
        return texts;
    }
    intptr_t Send(uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload)
    {
        intptr_t result = -1;
        EXPECT_TRUE(SendMessage(m_view->GetMessageReceiver(), message, wParam, 0, std::move(payload), 5000, &result));
        return result;
    }
    // Two fields, one in each window: the name's number 7, the title's 4.
    void AddTwoFields()
    {
        m_nameField = AddField(*WindowNamed("Name"), 7, QStringLiteral("first"));
        m_titleField = AddField(*WindowNamed("Title"), 4, QStringLiteral("second"));
        ASSERT_NE(m_nameField, nullptr);
        ASSERT_NE(m_titleField, nullptr);
        ASSERT_EQ(m_view->GetTemplateFieldList(0).size(), 2u);
    }
    // The field at a position of the view's order.
    CLegacyRowBased* FieldAt(size_t position)
    {
        const CMfcglView::TemplateFieldList fields = m_view->GetTemplateFieldList(0);
        return position < fields.size() ? fields[position]->GetField() : nullptr;
    }

    COutputTextWindowHost m_textHost;
    ScopedService<ITextWindowHost> m_textHostService{&m_textHost};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
    CLegacyRowBased* m_nameField = nullptr;
    CLegacyRowBased* m_titleField = nullptr;
};

TEST_F(CanvasFieldMessages, ByPositionZeroAndOneTheFirstAndSecondFieldsByNumberTheWindowsField)
{
    AddTwoFields();
    CLegacyRowBased* first = FieldAt(0);
    CLegacyRowBased* second = FieldAt(1);
    ASSERT_NE(first, second);
    EXPECT_TRUE(m_view->SetTemplateFieldValue(0, QStringLiteral("Anna"), true, nullptr, false));
    EXPECT_TRUE(m_view->SetTemplateFieldValue(1, QStringLiteral("Reporter"), true, nullptr, false));
    EXPECT_EQ(first->GetUnicodeText(true, 13), QStringLiteral("Anna"));
    EXPECT_EQ(second->GetUnicodeText(true, 13), QStringLiteral("Reporter"));
    EXPECT_FALSE(m_view->SetTemplateFieldValue(2, QStringLiteral("none"), true, nullptr, false)) << "no third field";

    EXPECT_TRUE(m_view->SetTemplateFieldValue(4, QStringLiteral("Editor"), false, nullptr, false));
    EXPECT_EQ(m_titleField->GetUnicodeText(true, 13), QStringLiteral("Editor")) << "field number 4 is the title's";
    EXPECT_TRUE(WindowNamed("Title")->GetUpdateFlag()) << "a field by number marks its window for update";
    EXPECT_FALSE(m_view->SetTemplateFieldValue(5, QStringLiteral("none"), false, nullptr, false));
}

TEST_F(CanvasFieldMessages, ThreeTextsFillThreeFieldsInOrderAndCodeFourBreaksTheLine)
{
    AddTwoFields();
    ASSERT_NE(AddField(*WindowNamed("Title"), 9, QStringLiteral("third")), nullptr);
    m_view->ApplyTemplateTexts(
        {QStringLiteral("One"), QStringLiteral("Two") + QChar(4) + QStringLiteral("Lines"), QStringLiteral("Three")}, 0);
    EXPECT_EQ(FieldTexts(), (std::vector<QString>{QStringLiteral("One"), QStringLiteral("Two\rLines"),
                                                   QStringLiteral("Three")}));
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3) << "the templates were enabled again";
    EXPECT_EQ(m_view->ApplyTemplateTexts({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                          QStringLiteral("Four")},
                                         0),
              1)
        << "a fourth text has no field";
}

TEST_F(CanvasFieldMessages, TheTemplateBarsMessageFillsTheFieldOrWithoutTextRecordsTheBlock)
{
    AddTwoFields();
    EXPECT_EQ(Send(msg::UWM_SET_FIELD_TEXT, 7, MakePayload<QString>(QStringLiteral("Typed"))), 0);
    EXPECT_EQ(m_nameField->GetUnicodeText(true, 13), QStringLiteral("Typed"));

    // No window selected: the block is recorded all the same, no step filed.
    m_document->SetCurrentNode(nullptr);
    ASSERT_EQ(m_document->GetSelectedNode(), nullptr);
    FieldLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    const int32_t steps = m_document->GetUndoList().UndoableCount();
    EXPECT_EQ(Send(msg::UWM_SET_FIELD_TEXT, 7, nullptr), 0);
    ASSERT_EQ(recorder.lines.size(), 9u);
    EXPECT_EQ(recorder.lines.front(), QStringLiteral("With ActiveCanvas.Scene.SelectedTemplate(-1).OrviaProperties"));
    EXPECT_EQ(recorder.lines[2], QStringLiteral("\t.TemplateID -1"));
    EXPECT_EQ(recorder.lines.back(), QStringLiteral("End With"));
    EXPECT_EQ(m_document->GetUndoList().UndoableCount(), steps);
    // Not recording: no line.
    recorder.recording = false;
    recorder.lines.clear();
    EXPECT_EQ(Send(msg::UWM_SET_FIELD_TEXT, 7, nullptr), 0);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(CanvasFieldMessages, ATemplatesTextByNodeNameAndAnUnknownNameAnswers0x41D4)
{
    auto* headline = new C3DTemplate;
    CNode* node = m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    ASSERT_NE(node, nullptr);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    const auto request = [](const char* name, const char* text) {
        return MakePayload<views::TemplateTextRequest>(
            views::TemplateTextRequest{QString::fromLatin1(name), QString::fromLatin1(text)});
    };
    EXPECT_EQ(Send(msg::UWM_SET_TEMPLATE_TEXT, 0, request("Headline", "Markets close")), 0);
    EXPECT_EQ(headline->GetText(), QStringLiteral("Markets close"));
    EXPECT_EQ(Send(msg::UWM_SET_TEMPLATE_TEXT, 0, request("Nobody", "x")), 0x41D4);
    EXPECT_EQ(Send(msg::UWM_SET_TEMPLATE_TEXT, 0, request("Name", "x")), 0x41D4) << "a text window is no 3D template";
    EXPECT_EQ(Send(msg::UWM_SET_TEMPLATE_TEXT, 0, nullptr), 0x41D4);
}

TEST_F(CanvasFieldMessages, AnObjectUpdateOfAGoneNodeIsRefusedAndARunningSceneOnlyGetsEvent12)
{
    AddTwoFields();
    FieldPlayEntry entry;
    m_scene->SetPlayEntry(&entry);
    CNode* name = NodeNamed("Name");
    const auto update = [](CNode* node, std::weak_ptr<LivenessToken> alive, const char* text) {
        return MakePayload<views::ObjectUpdateRequest>(
            views::ObjectUpdateRequest{node, std::move(alive), -1, CWindow2D::kUpdateSourceText,
                                       CWindow2D::kUpdateReplace, std::string(text)});
    };
    // A handle whose node is gone is never followed.
    std::weak_ptr<LivenessToken> gone;
    {
        auto token = LivenessToken::Make();
        gone = token;
    }
    EXPECT_EQ(Send(msg::UWM_UPDATE_OBJECT, 0, update(name, gone, "x")), E_INVALIDARG);
    EXPECT_EQ(Send(msg::UWM_UPDATE_OBJECT, 0, nullptr), E_INVALIDARG);
    EXPECT_TRUE(entry.events.empty());

    // Off air: the templates are enabled again (the field count read anew), event 12.
    ASSERT_NE(AddField(*WindowNamed("Title"), 9, QStringLiteral("third")), nullptr);
    EXPECT_EQ(Send(msg::UWM_UPDATE_OBJECT, 0, update(name, name->GetLivenessToken(), "Anna")), S_OK);
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3);
    EXPECT_EQ(entry.events, std::vector<int32_t>{12});

    // Running: only scene event 12, the templates as they were.
    entry.events.clear();
    ASSERT_NE(AddField(*WindowNamed("Title"), 11, QStringLiteral("fourth")), nullptr);
    m_scene->SetPlayStateWord(m_scene->GetPlayStateWord() | 0x4u);
    ASSERT_TRUE(m_scene->IsRunning());
    Send(msg::UWM_UPDATE_OBJECT, 0, update(name, name->GetLivenessToken(), "Bert"));
    m_scene->SetPlayStateWord(m_scene->GetPlayStateWord() & ~0x4u);
    EXPECT_EQ(entry.events, std::vector<int32_t>{12});
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3) << "not enabled again while running";
}

TEST_F(CanvasFieldMessages, SqueezeMessagesDoNothingDuringACompositionAndOneStepOtherwise)
{
    CNode* nameNode = NodeNamed("Name");
    m_document->SetSelectedNode(nameNode);
    m_view->setFocus();
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QCoreApplication::sendEvent(m_view.get(), &composing);
    const int32_t steps = m_document->GetUndoList().UndoableCount();
    EXPECT_EQ(Send(msg::UWM_EXPAND_ROW, 0, nullptr), 0);
    EXPECT_EQ(m_document->GetUndoList().UndoableCount(), steps) << "a composition is under way";
    QInputMethodEvent committed;
    committed.setCommitString(QString());
    QCoreApplication::sendEvent(m_view.get(), &committed);
    EXPECT_EQ(Send(msg::UWM_EXPAND_ROW, 0, nullptr), 0);
    EXPECT_EQ(m_document->GetUndoList().UndoableCount(), steps + 1) << "the expanded row is one step";
}

TEST_F(CanvasFieldMessages, TheListingKeepsItsFourListsParallelAndEmptiesFilledOnes)
{
    QStringList texts{QStringLiteral("old")};
    QStringList names{QStringLiteral("old")};
    QStringList numbers{QStringLiteral("old")};
    QStringList descriptions{QStringLiteral("old")};
    m_view->ListTemplateFields(texts, names, numbers, descriptions, 0, nullptr);
    EXPECT_TRUE(texts.isEmpty() && names.isEmpty() && numbers.isEmpty() && descriptions.isEmpty());
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 0);

    AddTwoFields();
    auto* headline = new C3DTemplate;
    CNode* node = m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    ASSERT_NE(node, nullptr);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    headline->ReplaceText(QStringLiteral("Breaking"));
    std::vector<UpdateEntry*> records;
    m_view->ListTemplateFields(texts, names, numbers, descriptions, 0, &records);
    ASSERT_EQ(texts.size(), 3);
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(numbers.size(), 3);
    ASSERT_EQ(descriptions.size(), 3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3);
    const qsizetype title = names.indexOf(QStringLiteral("Field 4"));
    ASSERT_GE(title, 0);
    EXPECT_EQ(texts[title], QStringLiteral("second"));
    EXPECT_EQ(numbers[title], QStringLiteral("4"));
    EXPECT_EQ(descriptions[title], QString::fromStdString(m_titleField->PropertyGUID(true)));
    EXPECT_TRUE(descriptions[title].startsWith(QLatin1Char('{')) && descriptions[title].endsWith(QLatin1Char('}')));
    const qsizetype templateAt = names.indexOf(QStringLiteral("Headline"));
    ASSERT_GE(templateAt, 0);
    EXPECT_EQ(texts[templateAt], QStringLiteral("Breaking"));
    EXPECT_EQ(numbers[templateAt], QString::number(node->GetId()));
    EXPECT_EQ(records[static_cast<size_t>(templateAt)]->GetNode(), node);
    for (UpdateEntry* record : records)
        record->Release();
}

// An object with fields of its own is listed once for each and counted so;
// what such a field holds is no text the listing can write, so a changed
// row for it is refused while the others are written, and an apply of the
// listed texts unchanged writes nothing and refuses nothing.
TEST_F(CanvasFieldMessages, AnObjectsOwnFieldsAreListedAndCountedOneByOne)
{
    AddTwoFields();
    auto* split = new FieldTwoSubFieldsTemplate;
    CNode* node = m_view->CreateNode(split, QStringLiteral("Split"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    ASSERT_NE(node, nullptr);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    split->ReplaceText(QStringLiteral("whole"));
    QStringList texts;
    QStringList names;
    QStringList numbers;
    QStringList descriptions;
    m_view->ListTemplateFields(texts, names, numbers, descriptions, 0, nullptr);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(m_view->GetTemplateFieldCount(), 4);
    EXPECT_EQ(texts.size(), 4);
    EXPECT_EQ(numbers.size(), 4);
    EXPECT_EQ(descriptions.size(), 4);
    const qsizetype left = names.indexOf(QStringLiteral("Left"));
    ASSERT_GE(left, 0);
    EXPECT_EQ(names.value(left + 1), QStringLiteral("Right"));
    EXPECT_FALSE(names.contains(QStringLiteral("Split"))) << "the object stands for its fields";

    EXPECT_EQ(m_view->ApplyTemplateTexts(texts, 0), 0) << "nothing changed, nothing refused";
    EXPECT_EQ(split->GetUntrimmedText(), QStringLiteral("whole"));

    QStringList edited = texts;
    edited[left] = QStringLiteral("typed");
    const qsizetype other = left == 0 ? 2 : 0;
    edited[other] = QStringLiteral("Anna");
    EXPECT_EQ(m_view->ApplyTemplateTexts(edited, 0), 1) << "the sub-field's row is refused";
    EXPECT_EQ(split->GetUntrimmedText(), QStringLiteral("whole")) << "a sub-field never writes the whole text";
    m_view->ListTemplateFields(texts, names, numbers, descriptions, 0, nullptr);
    EXPECT_EQ(texts.value(other), QStringLiteral("Anna"));
}

// The alignment commands move two or more selected windows; one selected
// window alone is nothing to align: no step, nothing moves.
TEST_F(CanvasFieldMessages, AligningOneSelectedWindowChangesNothing)
{
    CNode* nameNode = NodeNamed("Name");
    m_document->SelectNodes({nameNode}, m_scene);
    m_document->SetSelectedNode(nameNode, m_scene);
    CAnimationState* state = nameNode->GetAnimationState(0, 0, false);
    ASSERT_NE(state, nullptr);
    const double x = state->GetAttribute(attr::XPosition, true);
    const int32_t steps = m_document->GetUndoList().UndoableCount();
    for (const uint32_t command : {cmd::ID_ALIGN_LEFT, cmd::ID_ALIGN_TOP, cmd::ID_MAKE_SAME_WIDTH}) {
        m_view->OnCommand(command);
        EXPECT_EQ(m_document->GetUndoList().UndoableCount(), steps) << command;
    }
    state = nameNode->GetAnimationState(0, 0, false);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, true), x);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

TEST_F(CanvasFieldMessages, ARefreshTellsAnEntryEnabledAlreadyNothingUntilItsPlayStateChanges)
{
    // The scene's own entry keeps the flag until its play state changes.
    IScenePlayEntry* own = m_scene->GetPlayEntry();
    ASSERT_NE(own, nullptr);
    own->SetTemplateEnabled(false);
    m_view->EnableTemplate(m_scene);
    EXPECT_TRUE(own->IsTemplateEnabled());
    own->SetPlayState(0, false);
    EXPECT_FALSE(own->IsTemplateEnabled()) << "a play state change asks for the notice again";

    FieldPlayEntry entry;
    m_scene->SetPlayEntry(&entry);
    m_view->RefreshCurrentTemplate();
    EXPECT_EQ(entry.events, std::vector<int32_t>{12}) << "never enabled: told";
    m_view->RefreshCurrentTemplate();
    EXPECT_EQ(entry.events, std::vector<int32_t>{12}) << "enabled already: a refresh tells nothing";
    m_view->EnableTemplate(nullptr);
    EXPECT_EQ(entry.events, (std::vector<int32_t>{12, 12})) << "an enable after a change always tells";
    entry.SetPlayState(4, true);
    m_view->RefreshCurrentTemplate();
    EXPECT_EQ(entry.events, (std::vector<int32_t>{12, 12, 12})) << "taken again: told again";
    m_scene->SetPlayEntry(own);
}

} // namespace
} // namespace orvia::test
