/*
 * Gives the reply a stream operator that leaves the stream unchanged.
 */
#include "recycleclearresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const RecycleClearResp&)
{
    return out;
}
