/*
 * Hands the stream back untouched, so it still chains in log lines.
 */
#include "setsafetyboxpwdresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const SetSafetyBoxPwdResp&)
{
    return out;
}
