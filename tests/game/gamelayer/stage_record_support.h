#pragma once
// Puts a stage record at the selected stage index for one test and puts the
// list and the selection back afterwards.
#include <memory>
#include <utility>
#include <vector>

#include "foundation/GameState.h"
#include "world/StageInfo.h"

namespace gamelayer_test {

class ScopedStageRecord {
 public:
  explicit ScopedStageRecord(int stageIndex = 1, const char* title = "COUNTRYSIDE")
      : savedIndex(selectedStageIndex), savedList(std::move(stageInfoList)) {
    stageInfoList.clear();
    for (int i = 0; i <= stageIndex; ++i)
      stageInfoList.push_back(
          std::make_unique<StageInfo>(i, "stage" + std::to_string(i), "", title, "", 0, "", 1000, 1000, 1));
    selectedStageIndex = stageIndex;
    record = stageInfoList.back().get();
  }
  ~ScopedStageRecord() {
    stageInfoList = std::move(savedList);
    selectedStageIndex = savedIndex;
  }
  ScopedStageRecord(const ScopedStageRecord&) = delete;
  ScopedStageRecord& operator=(const ScopedStageRecord&) = delete;

  StageInfo* record = nullptr;

 private:
  int savedIndex;
  std::vector<std::unique_ptr<StageInfo>> savedList;
};

}  // namespace gamelayer_test
