/*
 * Lets the answer be streamed without adding any of its content to the output.
 */
#include "copyusbtodeviceresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const CopyUsbToDeviceResp&)
{
    return out;
}
