// Fuzz target for the JSON records reader: whatever the bytes, reading them into records must not crash,
// and a record that was read writes out as text that reads back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "tests/engine/core/JsonTestRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  jsontest::ItemRecord item;
  if (engine::FromJsonOverwrite(text, item)) {
    if (auto written = engine::ToJson(item)) {
      jsontest::ItemRecord again;
      if (!engine::FromJsonOverwrite(*written, again) || !(again == item)) __builtin_trap();
    }
  }
  std::vector<jsontest::ItemRecord> list;
  engine::FromJsonArray(text, list);
  jsontest::SharedHolder holder;
  engine::FromJsonOverwrite(engine::WrapArrayInEnvelope(text), holder);
  for (auto& p : holder.items)
    if (!p) __builtin_trap();
  return 0;
}
