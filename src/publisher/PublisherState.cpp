// The reset of what the publisher layer stands on.
#include "publisher/PublisherState.h"

#include "text/TextState.h"

namespace publisher {

void ResetPublisherState() {
  text::ResetTextState();
}

}  // namespace publisher
