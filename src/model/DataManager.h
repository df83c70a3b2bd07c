#pragma once

#include "model/FileLess.h"

/** The document holder the model owns: accepts documents from version 3.0.0 on. */
class DataManager : public FileLess
{
public:
    DataManager() : FileLess ("3.0.0") {}
};
