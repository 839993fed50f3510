/*
 * Fills one Registry with the commands of the device server by handing it to the register function
 * of one area after another. Declaring such a function in handlers.h adds nothing by itself; its
 * call must stand here.
 */
#include "handlers.h"

namespace sim {

void registerAllHandlers(Registry& r)
{
    registerNetsdkCommands(r);
    registerTransferCommands(r);
    registerPushCommands(r);
    registerControlCommands(r);
    registerAccountCommands(r);
    registerDeviceListCommands(r);
    registerUpgradeCommands(r);
    registerCrashReportCommands(r);
    registerFileCommands(r);
    registerStorageCommands(r);
    registerQueueCommands(r);
    registerRecycleCommands(r);
    registerLabelCommands(r);
    registerExternalCommands(r);
    registerSafeBoxCommands(r);
    registerUserShareCommands(r);
    registerSmartDownCommands(r);
    registerPubGroupCommands(r);
    registerCopyTaskCommands(r);
    registerShareLinkCommands(r);
}

} // namespace sim
