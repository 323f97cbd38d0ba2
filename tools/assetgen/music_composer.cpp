#include "assetgen.h"
namespace assetgen { void GenMusic(Output&, const std::vector<std::string>&) {} }
