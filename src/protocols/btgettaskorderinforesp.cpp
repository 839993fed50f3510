#include "btgettaskorderinforesp.h"
