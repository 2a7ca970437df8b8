#pragma once
// The loose obstacles of the factory, boot-camp and nuclear sections:
// "SandbagStack", "LogObstacle", "FactoryBelt", "NuclearBarrelStack" and
// the barrel group behind an indoor door. Called at every run set-up; a
// name that already has a creator keeps it (tests put their own first).
void registerFactoryObjectCreators();
