#include "copytosambresp.h"
