/*
 * Lets the reply be streamed without adding text; its batches are not shown.
 */
#include "recycledeletefileresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const RecycleDeleteFileResp&)
{
    return out;
}
