#include "assetgen.h"
namespace assetgen { void GenBosses(Output&) {} }
