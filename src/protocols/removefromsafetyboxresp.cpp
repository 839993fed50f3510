/*
 * Lets the reply be streamed without adding text; its batches are not shown.
 */
#include "removefromsafetyboxresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const RemoveFromSafetyBoxResp&)
{
    return out;
}
