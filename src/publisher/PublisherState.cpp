// The publisher layer's state and the reset of what it stands on.
#include "publisher/PublisherState.h"

#include "text/TextState.h"

namespace publisher {

TPublisherState& Publisher() {
  static TPublisherState state;
  return state;
}

TPublisherWorkers& Workers() {
  static TPublisherWorkers workers;
  return workers;
}

void ResetPublisherState() {
  text::ResetTextState();
  Publisher() = TPublisherState{};
}

}  // namespace publisher
