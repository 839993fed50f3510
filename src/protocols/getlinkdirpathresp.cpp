#include "getlinkdirpathresp.h"
