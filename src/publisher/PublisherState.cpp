// The publisher layer's state and its reset.
#include "publisher/PublisherState.h"

namespace publisher {

TPublisherState& Publisher() {
  static TPublisherState state;
  return state;
}

void ResetPublisherState() {
  Publisher() = TPublisherState{};
}

}  // namespace publisher
