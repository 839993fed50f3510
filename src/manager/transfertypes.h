#pragma once

// Registers the value types the transfer managers and tasks pass through
// queued signals, so that they work before (or without) the QML registration.
void registerTransferMetaTypes();
