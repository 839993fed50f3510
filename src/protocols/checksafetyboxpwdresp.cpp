/*
 * Gives the reply a stream operator that returns the stream unchanged.
 */
#include "checksafetyboxpwdresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxPwdResp&)
{
    return out;
}
