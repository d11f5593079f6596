// The diagnostic texts built into the program: the message file's image,
// generated from the same catalogue, for a copy of the program that has no
// message file beside it.
#include "diag/message_file.h"

namespace mc6800 {

namespace {

constexpr unsigned char kImage[] = {
#include "builtin_messages.inc"
};

}  // namespace

const MessageTexts& BuiltInMessageTexts() {
  static const MessageTexts texts = [] {
    MessageTexts t;
    ParseMessageImage(kImage, sizeof kImage, t);
    return t;
  }();
  return texts;
}

}  // namespace mc6800
