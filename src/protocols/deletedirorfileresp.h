/*
 * Adds a public BatchOutcome to the base answer; the class itself does not fill it.
 */
#pragma once

#include "apibase.h"
#include "batchoutcome.h"

class DeleteDirOrFileResp : public APIBase {
public:
    BatchOutcome batches;
};

Q_DECLARE_METATYPE(DeleteDirOrFileResp)
