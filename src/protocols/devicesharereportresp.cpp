#include "devicesharereportresp.h"
