// Every handler area of the test device server registers itself here. To add
// an area: write registerXxxCommands(Registry&) in a file of its own and add
// one line to registerAllHandlers (handlers.cpp).
#pragma once

#include "devicefolder.h"
#include "registry.h"

namespace sim {

void registerNetsdkCommands(Registry& r);     // token, ping, local login, share-link open, echo
void registerTransferCommands(Registry& r);   // ranged downloads, chunked uploads, static files
void registerPushCommands(Registry& r);       // push long-poll
void registerControlCommands(Registry& r);    // /_sim/... used by the test fixture
void registerAccountCommands(Registry& r);    // cloud login chain, user record, forced sign-out
void registerDeviceListCommands(Registry& r); // the account's device list, online check
void registerUpgradeCommands(Registry& r);    // newest client version, upgrade package downloads
void registerCrashReportCommands(Registry& r);   // crash-report uploads
void registerFileCommands(Registry& r);       // disks, folder pages, searches, file operations
void registerStorageCommands(Registry& r);    // device detail, attached storage, copies, public-group copies
void registerQueueCommands(Registry& r);      // folder listing and creation for the transfer queues
void registerRecycleCommands(Registry& r);    // recycle bin: list, restore, delete for good, empty
void registerLabelCommands(Registry& r);      // labels and the files that carry them
void registerExternalCommands(Registry& r);   // entries deleted on attached storage
void registerSafeBoxCommands(Registry& r);    // safe-box password, listing and moves
void registerUserShareCommands(Registry& r);  // files shared between the device's users
void registerSmartDownCommands(Registry& r);  // downloads the device runs
void registerPubGroupCommands(Registry& r);   // public groups, members, roles, group entries
void registerCopyTaskCommands(Registry& r);   // background copy tasks
void registerShareLinkCommands(Registry& r);  // share links: create, list, delete, contents, cloud info and report
void registerDeviceUserCommands(Registry& r); // device users, bind requests, operate code, user groups, reboot

void registerAllHandlers(Registry& r);

// The device as a local-account login reports it ("deviceModel" of the login
// data): the cloud list's record of it, with the version numbers as integers
// and localAT the device's local account.
Json::Value loginDeviceModel(const SimState& state, const SimDevice& d);

// Answers a small (kind 1) or medium (kind 3) picture of file and returns true;
// false for any other kind, which the caller answers with the file itself.
bool sendPicture(Context& ctx, const fs::path& file, int kind);
// Draws a landscape picture (JPEG) of the given size; seed varies the colours.
void writeSamplePicture(const fs::path& path, int seed, int width, int height);

} // namespace sim
