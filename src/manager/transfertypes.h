#pragma once

// Registers the value types the transfer managers and tasks pass through
// queued signals, so that they work before (or without) the QML registration.
void registerTransferMetaTypes();

#include <QtCore/QtGlobal>

// Why a queue ends and lets its running rows go, for the note each row keeps
// (TransferState::PausedOn...): the application object says when the client
// quits or the user logs out, and a queue made before that ends for that
// reason when it goes; otherwise its tab closed. Safe from any thread.
namespace TransferEnd {
struct Mark {
    quint64 quits = 0;
    quint64 logouts = 0;
};
void clientQuits();
void userLogsOut();
// Taken when a queue is made.
Mark now();
// The note of a queue made at made that ends now.
const char* noteSince(const Mark& made);
} // namespace TransferEnd
