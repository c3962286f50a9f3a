// The MT7 family over the tree's simulated trace library and stroke engine:
// the sensor registry across unplugging, the layer's deliveries in either
// touch mode, calibration and matched strokes.

#include "touch/TouchMode.h"
#include "touch/mt7/MT7Libraries.h"
#include "touch/mt7/MT7Sensors.h"
#include "touch/mt7/MT7TouchOverlayLayer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace mt7_test {

using orvia::touch::CMT7Libraries;
using orvia::touch::CMT7Sensors;
using orvia::touch::CMT7TouchOverlayLayer;
using orvia::touch::TouchMode;

constexpr int32_t kArrive = 1;
constexpr int32_t kDepart = 2;
constexpr int32_t kEvent = 3;
constexpr int32_t kClones = 4;
constexpr int32_t kDown = 0;
constexpr int32_t kMove = 1;
constexpr int32_t kUp = 2;

class MT7Family : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sensors.SetSensorCallback(&CMT7TouchOverlayLayer::SensorCallback);
        m_sensors.Initialize(ORVIA_TEST_PLUGINS_FOLDER, 0);
        ASSERT_TRUE(m_sensors.Libraries().HasTraceLibrary());
        TouchMode::SetLiftoffMode(true);
    }
    void TearDown() override
    {
        m_layer.reset();
        m_sensors.Shutdown();
        TouchMode::SetLiftoffMode(true);
    }

    uint32_t Feed(int32_t command, int32_t type = 0, float x = 0, float y = 0)
    {
        return m_sensors.Libraries().Simulate(command, m_number, type, x, y);
    }
    // A sensor of a number not used before in this process (the library
    // stays loaded between tests).
    QString Plug()
    {
        static int32_t next = 100;
        m_number = ++next;
        Feed(kArrive);
        EXPECT_TRUE(m_sensors.IsPresent());
        return QStringLiteral("MT7 Sensor %1").arg(m_number);
    }
    void MakeLayer(const std::string& strokeFile = ORVIA_TEST_STROKE_FILE)
    {
        m_layer = std::make_unique<CMT7TouchOverlayLayer>(
            1,
            [this](int32_t, QPointF point) {
                m_log.push_back("touch " + std::to_string(point.x()) + " " + std::to_string(point.y()));
            },
            [this](int32_t, const std::vector<QPointF>& points, const QString& name) {
                std::string line = "stroke " + name.toStdString();
                for (const QPointF& point : points)
                    line += " " + std::to_string(static_cast<int>(point.x())) + "," + std::to_string(static_cast<int>(point.y()));
                m_log.push_back(line);
            },
            &m_sensors, strokeFile);
    }
    orvia::touch::CMT7Sensor* Find(const QString& name, int32_t* output = nullptr)
    {
        for (const CMT7Sensors::Entry& entry : m_sensors.Entries()) {
            if (entry.sensor->GetName() == name) {
                if (output)
                    *output = entry.output;
                return entry.sensor;
            }
        }
        return nullptr;
    }

    CMT7Sensors m_sensors;
    int32_t m_number = 0;
    std::unique_ptr<CMT7TouchOverlayLayer> m_layer;
    std::vector<std::string> m_log;
};

TEST_F(MT7Family, ASensorUnpluggedWhileAssignedKeepsItsAssignment)
{
    const QString name = Plug();
    ASSERT_NE(Find(name), nullptr);
    const uint32_t first = m_sensors.Link(1, name);
    EXPECT_NE(first, 0u);
    Feed(kDepart);
    m_sensors.Libraries().Poll();
    int32_t output = -1;
    ASSERT_NE(Find(name, &output), nullptr) << "assigned: kept";
    EXPECT_EQ(output, 1);
    EXPECT_EQ(Find(name)->GetHandle(), 0u);
    EXPECT_EQ(m_sensors.Link(1, name), 0u) << "gone: no handle to link";
    Feed(kArrive);
    m_sensors.Libraries().Poll();
    ASSERT_NE(Find(name, &output), nullptr);
    EXPECT_EQ(output, 1);
    EXPECT_NE(Find(name)->GetHandle(), 0u);
    EXPECT_NE(Find(name)->GetHandle(), first) << "the new handle";
    EXPECT_EQ(m_sensors.BoundTo(1), name);

    m_sensors.Unlink(name);
    orvia::touch::CMT7Sensor* held = Find(name);
    Feed(kDepart);
    m_sensors.Libraries().Poll();
    EXPECT_EQ(Find(name), nullptr) << "unassigned: gone";
    EXPECT_EQ(held->GetName(), name) << "still readable by whoever held it";
}

TEST_F(MT7Family, StartingAgainKeepsTheRegistry)
{
    const QString name = Plug();
    orvia::touch::CMT7Sensor* sensor = Find(name);
    ASSERT_NE(sensor, nullptr);
    m_sensors.Initialize(ORVIA_TEST_PLUGINS_FOLDER, 0);
    EXPECT_EQ(Find(name), sensor);
}

TEST_F(MT7Family, LiftOffModeTouchesOnceAtTheLiftOffAndFeedsACopyPerRun)
{
    const QString name = Plug();
    MakeLayer();
    ASSERT_NE(m_layer->GetEngine(), 0u);
    m_layer->AddSensor(Find(name));
    m_layer->BeginPlay();
    const uint32_t clones = Feed(kClones);
    Feed(kEvent, kDown, 0.2f, 0.3f);
    m_layer->Update();
    // Too short for any of the strokes.
    Feed(kEvent, kMove, 0.25f, 0.3f);
    Feed(kEvent, kUp, 0.3f, 0.3f);
    m_layer->Update();
    m_layer->Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"touch 0.300000 0.300000"}));
    EXPECT_EQ(Feed(kClones) - clones, 2u) << "one copy for each of the trace's two runs";
}

TEST_F(MT7Family, TouchDownModeTouchesAtTheTouchDownAndFeedsNothing)
{
    TouchMode::SetLiftoffMode(false);
    const QString name = Plug();
    MakeLayer();
    m_layer->AddSensor(Find(name));
    m_layer->BeginPlay();
    const uint32_t clones = Feed(kClones);
    Feed(kEvent, kDown, 0.2f, 0.3f);
    Feed(kEvent, kUp, 0.6f, 0.7f);
    m_layer->Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"touch 0.200000 0.300000"}));
    EXPECT_EQ(Feed(kClones), clones);
    EXPECT_FLOAT_EQ(static_cast<float>(m_layer->GetTouchLocation().x()), 0.6f) << "the lift-off moves the marker";
}

TEST_F(MT7Family, CalibratingCapturesTheRawLiftOff)
{
    const QString name = Plug();
    MakeLayer();
    m_layer->AddSensor(Find(name));
    auto* calibrator = m_layer->GetCalibrator();
    calibrator->SetRect(10, 20, 20, 10);
    const orvia::touch::COverlayCalibrator::CaptureTarget target{[] { return 2; }, [] {}};
    calibrator->SetCaptureTarget(&target);
    calibrator->SetCalibrating(true);
    m_layer->BeginPlay();
    Feed(kEvent, kDown, 3, 4);
    Feed(kEvent, kUp, 5, 6);
    m_layer->Update();
    calibrator->SetCalibrating(false);
    calibrator->SetCaptureTarget(nullptr);
    EXPECT_TRUE(m_log.empty());
    float x = 0, y = 0;
    ASSERT_TRUE(calibrator->GetCorner(2, &x, &y));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
}

TEST_F(MT7Family, AMatchedStrokeDropsRepeatedPointsButTheLast)
{
    const QString name = Plug();
    MakeLayer();
    m_layer->AddSensor(Find(name));
    m_layer->BeginPlay();
    Feed(kEvent, kDown, 1, 1);
    Feed(kEvent, kMove, 1, 1);
    Feed(kEvent, kMove, 2, 2);
    Feed(kEvent, kUp, 2, 2);
    m_layer->Update();
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "stroke Diagonal 1,1 2,2 2,2");
    EXPECT_EQ(m_log[1], "touch 2.000000 2.000000");
}

TEST_F(MT7Family, OnlyItsOwnOutputsPollActsOnASensor)
{
    const QString name = Plug();
    MakeLayer();
    m_layer->AddSensor(Find(name));
    m_layer->BeginPlay();
    Feed(kEvent, kDown, 1, 1);
    Feed(kEvent, kUp, 1, 1);
    m_sensors.Libraries().Poll();
    EXPECT_TRUE(m_log.empty()) << "a poll outside the layer's is ignored";
}

TEST_F(MT7Family, ADamagedStrokeFileMakesNoEngine)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("testtouch.xml"));
    const char* const damaged[] = {"", "<strokes></strokes>", "<strokes><stroke name=\"A\" direction=\"Q\"/></strokes>",
                                   "<strokes><stroke name=\"A\" direction=\"N\" minLength=\"x\"/></strokes>",
                                   "<strokes><stroke name=\"A\" direction=\"N\"/>"};
    for (const char* text : damaged) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        MakeLayer(path.toStdString());
        EXPECT_EQ(m_layer->GetEngine(), 0u) << text;
    }
    MakeLayer(QDir(folder.path()).filePath(QStringLiteral("none.xml")).toStdString());
    EXPECT_EQ(m_layer->GetEngine(), 0u) << "no file";
}

TEST(MT7Binding, WithoutTheLibrariesNothingIsThere)
{
    CMT7Sensors sensors;
    sensors.Initialize("/tmp/no-such-plugins-folder", 1);
    EXPECT_FALSE(sensors.Libraries().HasTraceLibrary());
    EXPECT_FALSE(sensors.IsPresent());
    EXPECT_TRUE(sensors.Entries().empty());
    EXPECT_EQ(sensors.Libraries().CreateEngine("x", nullptr, nullptr), 0u);
    EXPECT_EQ(sensors.Libraries().GetSensorName(1), std::string());
    EXPECT_STREQ(CMT7Libraries::kTraceEntryNames[18], "MT7TracePoll");
    EXPECT_STREQ(CMT7Libraries::kStrokeEntryNames[5], "MT7StrokeGetMatchTrace");
}

} // namespace mt7_test
