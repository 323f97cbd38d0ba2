#include "assetgen.h"
namespace assetgen { void GenModels(Output&) {} }
