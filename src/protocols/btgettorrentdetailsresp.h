#pragma once

#include "apibase.h"

// Answer of a task's torrent details: code and message only.
class BTGetTorrentDetailsResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(BTGetTorrentDetailsResp)
