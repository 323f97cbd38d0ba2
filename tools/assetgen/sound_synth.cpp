#include "assetgen.h"
namespace assetgen { void GenSounds(Output&) {} }
