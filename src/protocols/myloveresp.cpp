/*
 * Lets the reply be streamed into a log without adding text.
 */
#include "myloveresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const MyLoveResp&)
{
    return out;
}
