/*
 * Gives a move's answer a type of its own, adding nothing to APIBase.
 */
#pragma once

#include "apibase.h"

class MoveDirOrFileResp : public APIBase {
};

Q_DECLARE_METATYPE(MoveDirOrFileResp)
