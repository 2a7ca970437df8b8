#include "objects/ObjectKinds.h"

#include "objects/ComponentCreators.h"
#include "objects/FactoryObjectCreators.h"
#include "objects/PickupCreators.h"
#include "objects/SceneSpecialCreators.h"
#include "objects/SectionObjectCreators.h"
#include "objects/SiteObjectCreators.h"
#include "objects/SpecialSectionCreators.h"
#include "objects/TrackObjectCreators.h"
#include "objects/backdrops/SeasonBackdropCreators.h"

void registerObjectKinds() {
  registerComponentCreators();
  registerPickupCreators();
  registerTrackObjectCreators();
  registerSectionPickupCreators();
  registerSceneSpecialCreators();
  registerSiteObjectCreators();
  registerFactoryObjectCreators();
  registerSeasonBackdropCreators();
  registerSpecialSectionCreators();
}
