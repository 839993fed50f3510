/*
 * Gives the reply a log form that returns the stream untouched.
 */
#include "getsafetyboxfiledirpathresp.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const GetSafetyBoxFileDirPathResp&)
{
    return out;
}
