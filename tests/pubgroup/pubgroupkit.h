#pragma once

// Public groups made on the kit's device through the device service, as the
// signed-in account, for the group-list and group-file tests.

#include "listtestkit.h"
#include "recorder.h"

#include "protocols/createpubgroupresp.h"

namespace pubgroupkit {

const char* const kLin = "zr-user-0002";
const char* const kMei = "zr-user-0003";

// A new group owned by the signed-in account; its id, or 0.
inline int createGroup(ListTestKit& kit, const QString& name, const QString& disk = QStringLiteral("DISK-1"))
{
    // The answer comes on the service's thread: recorded here, and waited for
    // until it is in, however early it came.
    Recorder made(kit.device(), &ZandorilDevice::rCreatePubGroup);
    kit.device()->createPubGroup(reinterpret_cast<ZR_HANDLE>(&kit), name, disk);
    if (!QTest::qWaitFor([&] { return !made.isEmpty(); }, 20000))
        return 0;
    const CreatePubGroupResp r = made.last().at(1).value<CreatePubGroupResp>();
    return r.Success() ? r.groupId : 0;
}

// Adds users to group gId with a right (1 editor, 2 browse only).
inline bool addMembers(ListTestKit& kit, int gId, int right, const QStringList& users)
{
    Recorder done(kit.device(), &ZandorilDevice::rEditPubGroupMember);
    kit.device()->editPubGroupMember(reinterpret_cast<ZR_HANDLE>(&kit), gId, right, users);
    return QTest::qWaitFor([&] { return !done.isEmpty(); }, 20000) && done.last().at(1).value<APIBase>().Success();
}

inline bool handOver(ListTestKit& kit, int gId, const QString& to)
{
    Recorder done(kit.device(), &ZandorilDevice::rChangePubGroupOwner);
    kit.device()->changePubGroupOwner(reinterpret_cast<ZR_HANDLE>(&kit), gId, kit.m_sim.accessId(), to);
    return QTest::qWaitFor([&] { return !done.isEmpty(); }, 20000) && done.last().at(1).value<APIBase>().Success();
}

// Gives an entry an id that fits the 32-bit fields of the group commands (the
// test device server hands out ids above 2^32 otherwise).
inline bool pin(ListTestKit& kit, const QString& rel)
{
    static qint64 next = 1000;
    const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"path", "/" + rel}, {"id", double(++next)}};
    return kit.m_sim.control("fileId/pin", body).value("code").toInt() == 1;
}

inline QString folderOf(int gId) { return QStringLiteral(".pubgroups/%1").arg(gId); }

} // namespace pubgroupkit
