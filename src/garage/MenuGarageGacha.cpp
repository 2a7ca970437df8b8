#include "garage/MenuGarageGacha.h"

namespace {

MenuGarageGacha* makeDefault(ChestItem* chest, MenuGarageGacha::Delegate* delegate) {
  return new MenuGarageGacha(chest, delegate);
}

ChestScreenFactory installedFactory = makeDefault;

}  // namespace

MenuGarageGacha::MenuGarageGacha(ChestItem* chest, Delegate* delegate) : chest(chest), delegate(delegate) {}

MenuGarageGacha::~MenuGarageGacha() = default;

bool MenuGarageGacha::init(bool) { return false; }

void MenuGarageGacha::onConfirmKey() {}

void setChestScreenFactory(ChestScreenFactory factory) { installedFactory = factory ? factory : makeDefault; }

MenuGarageGacha* makeChestScreen(ChestItem* chest, MenuGarageGacha::Delegate* delegate) {
  return installedFactory(chest, delegate);
}
