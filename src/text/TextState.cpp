// The text layer's state and its reset.
#include "text/TextState.h"

namespace text {

TTextState& TextState() {
  static TTextState state;
  return state;
}

void ResetTextState() {
  TextState() = TTextState{};
}

}  // namespace text
