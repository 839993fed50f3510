/*
 * Gives the reply a stream operator that adds no text.
 */
#include "copysambtodeviceresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const CopySambToDeviceResp&)
{
    return out;
}
