#include "events/kinds/DataCommandEvent.h"

#include "events/chain/EventKinds.h"
#include "events/kinds/DataCommand.h"
#include "events/ports/DataCommandTarget.h"
#include "events/ports/PlaybackEventHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

DataCommandEvent::DataCommandEvent(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kDataCommand, transformation), m_commands(DataCommand::kEmpty)
{
}

void DataCommandEvent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeCommon(ar);
        ar << kVersion << m_commands << m_repeat;
        return;
    }
    SerializeCommon(ar);
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    m_commands = orvia::archive::ReadDword(ar);
    m_repeat = version >= kRepeatVersion ? orvia::archive::ReadLong(ar) : 0;
}

QString DataCommandEvent::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kDataCommand);
}

bool DataCommandEvent::Fire()
{
    CNode* node = GetNode();
    auto* host = orvia::Service<orvia::IPlaybackEventHost>();
    if (!node || !node->GetPrimitive() || !host) {
        return false;
    }
    return host->ExecuteDataCommand(*node, m_commands, m_repeat) >= 0;
}

void DataCommandEvent::GetDescription(QString& text) const
{
    text = GetTypeName();
    const DataCommand commands(m_commands);
    int32_t id = 0;
    if (!commands.GetAt(0, id)) {
        return;
    }
    CNode* node = GetNode();
    const auto* target = node ? dynamic_cast<const orvia::events::IDataCommandTarget*>(node->GetPrimitive()) : nullptr;
    const auto name = [target](int32_t command) { return target ? target->GetCommandName(command) : QString(); };
    text += QStringLiteral(" (") + name(id);
    for (int32_t index = 1; commands.GetAt(index, id); ++index) {
        text += QStringLiteral(", ") + name(id);
    }
    text += QLatin1Char(')');
}

bool DataCommandEvent::ContainsCommand(int32_t id) const
{
    return DataCommand(m_commands).Find(id) >= 0;
}

int32_t DataCommandEvent::GetCommandCount() const
{
    return DataCommand(m_commands).GetCount();
}

bool DataCommandEvent::AppendCommand(int32_t id)
{
    DataCommand commands(m_commands);
    const int32_t count = commands.GetCount();
    if (count >= DataCommand::kPositions || !commands.SetAt(count, id)) {
        return false;
    }
    m_commands = commands.GetPacked();
    return true;
}

bool DataCommandEvent::RemoveCommand(int32_t id)
{
    DataCommand commands(m_commands);
    const int32_t at = commands.Find(id);
    if (at < 0 || !commands.RemoveAt(at)) {
        return false;
    }
    m_commands = commands.GetPacked();
    return true;
}
