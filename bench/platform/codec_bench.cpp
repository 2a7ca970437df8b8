// The save codec on a typical save: a few kB of JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/SaveCodec.h"

namespace {

// Builds the same text on each call, so encoding and decoding are timed on equal input. The values
// come from the indices: car 4 is owned (4 % 3 is 1) and has upgrades 4, 4, 2, 0.
std::string typicalSave() {
  std::string json = "{\"version\":7,\"coins\":183205,\"gems\":412,\"language\":3,\"cars\":[";
  for (int car = 0; car < 34; ++car) {
    // A comma goes before each element but the first, which keeps the array valid JSON.
    if (car) json += ',';
    json += "{\"id\":" + std::to_string(car) + ",\"owned\":" + (car % 3 ? "true" : "false") +
            ",\"upgrades\":[" + std::to_string(car % 6) + "," + std::to_string((car * 7) % 6) + "," +
            std::to_string((car * 5) % 6) + "," + std::to_string((car * 3) % 6) + "]}";
  }
  json += "],\"stages\":[";
  for (int stage = 0; stage < 30; ++stage) {
    if (stage) json += ',';
    // The remainder varies the digits: stage 8 gives 10968 % 9973 = 995.
    json += "{\"id\":" + std::to_string(stage) + ",\"best\":" + std::to_string(stage * 1371 % 9973) +
            ",\"unlocked\":" + (stage < 20 ? "true" : "false") + "}";
  }
  json += "]}";
  return json;
}

void BM_SaveEncode(benchmark::State& state) {
  const std::string save = typicalSave();
  const auto& codec = platform::defaultSaveCodec();
  for (auto _ : state) {
    auto packed = codec.encode(save);
    benchmark::DoNotOptimize(packed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.size()));
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
  const std::string save = typicalSave();
  const auto& codec = platform::defaultSaveCodec();
  // Packed once, before the loop, so only decoding is timed.
  const std::string packed = codec.encode(save).value();
  for (auto _ : state) {
    auto plain = codec.decode(packed, platform::kSaveDecodeCap);
    benchmark::DoNotOptimize(plain);
  }
  // Counts unpacked bytes, as BM_SaveEncode does, so the two rates can be compared.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.size()));
}
BENCHMARK(BM_SaveDecode);

}  // namespace
