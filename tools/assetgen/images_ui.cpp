#include "assetgen.h"
namespace assetgen { void GenUi(Output&) {} }
