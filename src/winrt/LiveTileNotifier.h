#pragma once
// The live tile's texts. Linux desktops have no live tile, so the notifier
// only records that a refresh was asked for.
class LiveTileNotifier {
 public:
  static LiveTileNotifier* getInstance();

  void update();

  // How many refreshes were asked for since the process started.
  int updateCount() const { return m_updateCount; }

 private:
  LiveTileNotifier() = default;
  int m_updateCount = 0;
};
