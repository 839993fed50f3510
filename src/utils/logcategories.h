#pragma once

#include <QtCore/QLoggingCategory>

// One logging category per area: log with qCDebug(lcDb) << "DBHelp::method - ...",
// class and method first as before; the log handler adds time, level, file,
// line and function. Every category starts with all levels on, and
// QT_LOGGING_RULES (e.g. "zandoril.db.debug=false") quiets one area.
//
// Defined here, inline, so that the record library, which does not link the
// rest of the client, shares the same categories.
inline Q_LOGGING_CATEGORY(lcApp, "zandoril.app")             // application object, start-up, languages
inline Q_LOGGING_CATEGORY(lcSingleApp, "zandoril.singleapp") // single-instance guard
inline Q_LOGGING_CATEGORY(lcConfig, "zandoril.config")       // settings, remembered credentials
inline Q_LOGGING_CATEGORY(lcNet, "zandoril.net")             // request road to the network library
inline Q_LOGGING_CATEGORY(lcProtocol, "zandoril.protocol")   // request and reply records
inline Q_LOGGING_CATEGORY(lcDb, "zandoril.db")               // local database
inline Q_LOGGING_CATEGORY(lcTransfer, "zandoril.transfer")   // upload and download queues, tasks, fetchers
inline Q_LOGGING_CATEGORY(lcAccount, "zandoril.account")     // sign-in, users, accounts
inline Q_LOGGING_CATEGORY(lcDevice, "zandoril.device")       // device sessions and the device file service
inline Q_LOGGING_CATEGORY(lcThumb, "zandoril.thumb")         // thumbnails
inline Q_LOGGING_CATEGORY(lcMedia, "zandoril.media")         // player, stream, playlist
inline Q_LOGGING_CATEGORY(lcImage, "zandoril.image")         // painted picture items and their readers
inline Q_LOGGING_CATEGORY(lcUi, "zandoril.ui")               // other QML-facing items and models
inline Q_LOGGING_CATEGORY(lcUpgrade, "zandoril.upgrade")     // upgrade checks and installs
inline Q_LOGGING_CATEGORY(lcCrashDump, "zandoril.crashdump") // crash dumps and their upload
inline Q_LOGGING_CATEGORY(lcUtils, "zandoril.utils")         // helpers: files, checksums, pool, machine
