#pragma once
// The device family the game runs on, asked of the platform on every call.
enum DeviceFamily {
  kDeviceFamilyDesktop = 0,
  kDeviceFamilyMobile = 1,
  kDeviceFamilyConsole = 2,
  kDeviceFamilyOther = 3,
};

// 0 desktop, 1 mobile, 2 console, 3 anything else (exact, case-sensitive names).
int getDeviceFamily();
