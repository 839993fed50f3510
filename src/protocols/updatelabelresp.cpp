/*
 * Prints nothing of the answer and returns the stream for chaining.
 */
#include "updatelabelresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const UpdateLabelResp&)
{
    return out;
}
