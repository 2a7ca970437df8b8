#pragma once
// The rules the authored garage data must meet: the part library source
// against the text table's keys, the physics file and the balance rules
// documented in tools/garage/README.md. Used by the pack tool (the build
// fails on any message) and by the tests over the shipped files.
#include <json/value.h>

#include <string>
#include <vector>

// One message per broken rule, each naming the part (or body) and the rule.
std::vector<std::string> validateGarageData(const Json::Value& library, const Json::Value& physics);

// One message per engine sound ("sound", "sound_turbo") that names no file
// "<name>.ogg" under `resourceDir` (the built resources, where the generated
// sounds are).
std::vector<std::string> missingGarageSounds(const Json::Value& library, const std::string& resourceDir);
