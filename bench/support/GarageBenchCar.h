#pragma once
// The garage benchmarks' car: the jeep chassis with two tyres and an engine.
namespace bench_support {

inline constexpr const char* kBenchCarJson =
    R"({"chassis":{"lib":3,"type":0},"parts":[)"
    R"({"lib":13,"type":1,"px":-0.85,"py":-0.3,"slot":0,"TRACTION":2},)"
    R"({"lib":13,"type":1,"px":0.9,"py":-0.3,"slot":1,"TRACTION":2},)"
    R"({"lib":25,"type":2,"px":0.8,"py":0.08,"slot":0,"TORQUE":3}]})"
    "\n";

}  // namespace bench_support
