#include "services/Localisation.h"
