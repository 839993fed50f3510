/*
 * Lets the reply be streamed without adding text; its batches are not shown.
 */
#include "recyclerestoreresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const RecycleRestoreResp&)
{
    return out;
}
