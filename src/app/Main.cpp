#include "ui/TrevixApplication.h"

START_JUCE_APPLICATION (trevix::TrevixApplication)
