#include "btgettorrentdetailsresp.h"
