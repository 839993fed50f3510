#include "copytoperipheralresp.h"
