#include "garage/MenuGarageGacha.h"

MenuGarageGacha::MenuGarageGacha(ChestItem* chest, Delegate* delegate) : ChestScreen(chest, delegate) {}

MenuGarageGacha::~MenuGarageGacha() = default;

ChestScreen* MenuGarageGacha::make(ChestItem* chest, Delegate* delegate) { return new MenuGarageGacha(chest, delegate); }

bool MenuGarageGacha::init(bool) { return false; }

void MenuGarageGacha::onConfirmKey() {}
