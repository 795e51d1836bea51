#include "services/setting.h"
