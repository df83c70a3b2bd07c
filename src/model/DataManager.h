#pragma once

#include "model/FileLess.h"

namespace trevix
{

/** The document holder the model owns: accepts documents from the oldest format on. */
class DataManager : public FileLess
{
public:
    DataManager() : FileLess (oldestDocumentFormatVersion) {}
};

} // namespace trevix
