#pragma once

#include "apibase.h"

class DeleteDirOrFileResp : public APIBase {
};

Q_DECLARE_METATYPE(DeleteDirOrFileResp)
