/*
 * Gives the reply a stream operator that leaves the stream unchanged.
 */
#include "moveinsafetyboxresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const MoveInSafetyBoxResp&)
{
    return out;
}
