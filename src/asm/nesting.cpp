#include "asm/nesting.h"

namespace mc6800 {

NestingState nesting;

}  // namespace mc6800
