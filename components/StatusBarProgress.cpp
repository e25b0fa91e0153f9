#include "StatusBarProgress.h"
