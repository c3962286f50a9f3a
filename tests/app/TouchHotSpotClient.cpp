#include "TouchHotSpotClient.h"

#include "AutomationBusClient.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>


namespace orvia::test {

namespace {

constexpr uint kTouchClientMethod = 1;
constexpr uint kTouchClientGet = 2;
constexpr uint kTouchClientPut = 4;
const QString kTouchClientName = QStringLiteral("touch-client");

QString TouchClientPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

bool TouchClientReplied(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool TouchReplies::Send(const char* data, size_t length)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_replies.emplace_back(data, length);
    return true;
}

bool AddLogoHotSpot(CSceneGraph& scene, const QString& description, const QString& busAddress, int32_t gesture)
{
    scene.SetMessageDescription(description);
    scene.SetPersistent(true);
    if (!scene.GetTransformEvent(QStringLiteral("Logo Out"), true, false))
        return false;
    std::unique_ptr<CPrimitive> image = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    if (!image)
        return false;
    auto* logo = new CNode(image.release(), &scene, true);
    logo->SetName(QStringLiteral("Logo"));
    if (scene.AddLink(logo, nullptr, -1, true) < 0 || !logo->AddTransformation(QStringLiteral("Logo Out"), true, nullptr, 0))
        return false;
    const QString active = logo->GetTransformationName();

    bool made = false;
    {
        QDBusConnection client = QDBusConnection::connectToBus(busAddress, kTouchClientName);
        const QDBusMessage created = CreateServerObject(client);
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = TouchClientPath(Invoke(client, root, "ActiveCanvas", kTouchClientGet, {}));
        const QString sceneObject = TouchClientPath(Invoke(client, canvas, "Scene", kTouchClientGet, {}));
        const QString node =
            TouchClientPath(Invoke(client, sceneObject, "Element", kTouchClientMethod, {QStringLiteral("Logo")}));
        const QString manager = TouchClientPath(Invoke(client, node, "GetHotSpotMgr", kTouchClientMethod, {active}));
        if (!manager.isEmpty() && Value(Invoke(client, manager, "AddHotSpot", kTouchClientMethod, {})).toInt() == 0) {
            const QString hotSpot = TouchClientPath(Invoke(client, manager, "GetHotSpot", kTouchClientMethod, {0}));
            made = TouchClientReplied(Invoke(client, hotSpot, "FollowNode", kTouchClientPut, {false}))
                   && TouchClientReplied(
                       Invoke(client, hotSpot, "AssignUserRect", kTouchClientMethod, {0.01, 0.01, 0.99, 0.99, true}))
                   && (gesture < 0
                       || TouchClientReplied(Invoke(client, hotSpot, "SetGesture", kTouchClientMethod, {gesture, true})))
                   && Value(Invoke(client, hotSpot, "AddReaction", kTouchClientMethod, {1})).toInt() == 0;
            if (made) {
                const QString reaction =
                    TouchClientPath(Invoke(client, hotSpot, "GetReaction", kTouchClientMethod, {0}));
                made = Value(Invoke(client, reaction, "Add", kTouchClientMethod, {QStringLiteral("Logo Out")})).toBool();
            }
        }
    }
    QDBusConnection::disconnectFromBus(kTouchClientName);
    return made;
}

CSceneGraph* TouchSceneOnAir(CSceneManager& output, const QString& description)
{
    std::vector<orvia::CPlayItem*> items;
    output.GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        CSceneGraph* scene = item->GetScene();
        if (scene && scene->GetMessageDescription() == description)
            return scene;
    }
    return nullptr;
}

} // namespace orvia::test
