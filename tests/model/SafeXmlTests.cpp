#include "support/TestSupport.h"
#include "model/SafeXml.h"
