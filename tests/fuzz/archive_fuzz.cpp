// Fuzz target: an image collection reading an archive stream of any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/VornelImageList.h"
#include "platform/Backend.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SelectBackend(platform::BackendKind::Headless);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::TImageListCollection collection;
  collection.LoadFromStream(std::vector<std::uint8_t>(data, data + size));
  // Touch what was read, so damage that slipped through shows here.
  for (int i = 0; i < collection.Count(); ++i) {
    const engine::TImageListItem* item = collection.Items(i);
    volatile std::size_t sink = item->Name.size() + item->Picture.Bytes().size();
    (void)sink;
  }
  platform::ClearShownMessages();
  return 0;
}
