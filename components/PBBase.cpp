#include "PBBase.h"
