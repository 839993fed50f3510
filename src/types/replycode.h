#pragma once

// Result codes the client acts on. The values are interface: the service, the
// device, the network library and the pages use them.
namespace ReplyCode {
enum : int {
    Success = 1,
    NetworkError = -1,            // not sent or not answered: "Network Error"
    IdOutOfRange = -2,            // not sent: an id does not fit the command's 32-bit field
    DeviceAsleep = 2150,          // device reply: wake-up notice, wait, send again
    DeviceTokenExpired = 20403,   // device reply: the device token must be renewed
    SignedOut = -1000,            // cloud reply: the service signed the account out
    SignedInElsewhere = -1001,    // cloud reply: signed out by a sign-in elsewhere
    LoggedInElsewhere = 2605,     // library code on connecting: the same, from the cloud
    LinkNotFound = 2201,          // cloud reply on opening a share link: it does not exist
    LinkExpired = 2204,           // cloud reply on opening a share link: it has expired
};
} // namespace ReplyCode

