#include "delexternallinkresp.h"
