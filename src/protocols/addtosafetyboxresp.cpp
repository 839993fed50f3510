/*
 * Builds the reply from a code and message kept in its APIBase part.
 */
#include "addtosafetyboxresp.h"

#include <ostream>

AddToSafetyBoxResp::AddToSafetyBoxResp(int code, const std::string& message)
    : APIBase(code, message)
{
}

std::ostream& operator<<(std::ostream& out, const AddToSafetyBoxResp&)
{
    return out;
}
