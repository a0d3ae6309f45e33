#include "time_frame.h"
