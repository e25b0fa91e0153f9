#include "PPaintBoxChip.h"
