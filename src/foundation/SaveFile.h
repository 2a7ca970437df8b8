#pragma once
// The compressed save file in the roaming folder. Its reading and writing
// come with the save-file work; until then both only count their calls.
class SaveFile {
 public:
  // Starts reading the save file; the content is applied when the read completes.
  static void load();
  // Starts writing the save file.
  static void save();

  static int loadRequests;
  static int saveRequests;
};
