#include "wild_dates.h"
