// The reset of what the publisher layer stands on.
#include "publisher/PublisherState.h"

#include "publisher/WorldTable.h"
#include "text/TextState.h"

namespace publisher {

void ResetPublisherState() {
  text::ResetTextState();
  ResetWorldView();
}

}  // namespace publisher
