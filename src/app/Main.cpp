#include "ui/TrevixApplication.h"

START_JUCE_APPLICATION (TrevixApplication)
