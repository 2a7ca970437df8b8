"""Vehicle pictures for every catalogue entry, from the parametric recipes:
the list cards ("car-icon-*"), the menu icons and the large vehicle
pictures ("caricons/*")."""
import vxgen
import vxstyle as st
import vxvehicle as vv

# (recipe, card icon, menu icon, vehicle picture), in catalogue order.
CATALOGUE = [
    ("garage", "car-icon-garage", "caricons/garage", "caricons/vehicle-icon-garage"),
    ("jeep", "car-icon-jeep", "caricons/icon-car-jeep", "caricons/vehicle-icon-jeep"),
    ("motocross-bike", "car-icon-motocross-bike", "caricons/motocross-bike", "caricons/vehicle-icon-motocrossbike"),
    ("monster", "car-icon-monster", "caricons/monster", "caricons/vehicle-icon-monster"),
    ("tractor", "car-icon-tractor", "caricons/icon-car-tractor", "caricons/vehicle-icon-tractor"),
    ("hippievan", "car-icon-hippievan", "caricons/icon-car-hippievan", "caricons/vehicle-icon-hippievan"),
    ("onewheeler", "car-icon-onewheeler", "caricons/onewheeler", "caricons/vehicle-icon-onewheeler"),
    ("quadbike", "car-icon-quadbike", "caricons/quadbike", "caricons/vehicle-icon-quadbike"),
    ("trophy", "car-icon-trophy", "caricons/icon-car-trophy", "caricons/vehicle-icon-trophy"),
    ("touristbus", "car-icon-touristbus", "caricons/touristbus", "caricons/vehicle-icon-touristbus"),
    ("racecar", "car-icon-racecar", "caricons/racecar", "caricons/vehicle-icon-racecar"),
    ("screw-tharn", "car-icon-screw-tharn", "caricons/screw-tharn", "caricons/vehicle-icon-screwtharn"),
    ("policecar", "car-icon-policecar", "caricons/icon-car-policecar", "caricons/vehicle-icon-policecar"),
    ("ambulance", "car-icon-ambulance", "caricons/ambulance", "caricons/vehicle-icon-ambulance"),
    ("electric", "car-icon-electric", "caricons/icon-car-electric", "caricons/vehicle-icon-electric"),
    ("4x4", "car-icon-4x4", "caricons/4x4", "caricons/vehicle-icon-4x4"),
    ("rallycar", "car-icon-rallycar", "caricons/rallycar", "caricons/vehicle-icon-rallycar"),
    ("dragster", "car-icon-dragster", "caricons/dragster", "caricons/vehicle-icon-dragster"),
    ("firetruck", "car-icon-firetruck", "caricons/firetruck", "caricons/vehicle-icon-firetruck"),
    ("chopper-bike", "car-icon-chopper-bike", "caricons/icon-car-chopper", "caricons/vehicle-icon-chopper"),
    ("lowrider", "car-icon-lowrider", "caricons/icon-car-lowrider", "caricons/vehicle-icon-lowrider"),
    ("tank", "car-icon-tank", "caricons/tank", "caricons/vehicle-icon-tank"),
    ("snowmobile", "car-icon-snowmobile", "caricons/snowmobile", "caricons/vehicle-icon-snowmobile"),
    ("super-offroad", "car-icon-super-offroad", "caricons/icon-car-super-offroad", "caricons/vehicle-icon-super-offroad"),
    ("truck", "car-icon-truck", "caricons/truck", "caricons/vehicle-icon-truck"),
    ("dunebuggy", "car-icon-dunebuggy", "caricons/dunebuggy", "caricons/vehicle-icon-dunebuggy"),
    ("hovercraft", "car-icon-hovercraft", "caricons/hovercraft", "caricons/vehicle-icon-hovercraft"),
    ("minibike", "car-icon-minibike", "caricons/icon-car-minibike", "caricons/vehicle-icon-minibike"),
    ("bigtharn", "car-icon-bigtharn", "caricons/icon-car-bigtharn", "caricons/vehicle-icon-bigtharn"),
    ("train", "car-icon-train", "caricons/train", "caricons/vehicle-icon-rollercoaster"),
    ("moonlander", "car-icon-moonlander", "caricons/icon-car-moonlander", "caricons/vehicle-icon-moonlander"),
    ("hotrod", "car-icon-hotrod", "caricons/icon-car-hotrod", "caricons/vehicle-icon-hotrod"),
    ("bubblecar", "car-icon-bubblecar", "caricons/icon-car-bubblecar", "caricons/vehicle-icon-bubblecar"),
    ("sleigh", "car-icon-sleigh", "caricons/sleigh", "caricons/vehicle-icon-sleigh"),
]

# Cards are 512 x 256 (the list's lock overlay has that size); the menu icon
# sits inside a tab button above its caption, so it stays small.
CARDS = [(card, 512, 256, key) for key, card, _, _ in CATALOGUE]
CARDS.append(("car-icon-hippievan-brenfest", 512, 256, "hippievan-brenfest"))
MENU_ICONS = [(menu, 160, 80, key) for key, _, menu, _ in CATALOGUE]
PICTURES = [(pic, 512, 256, key) for key, _, _, pic in CATALOGUE]

vxgen.images(CARDS)(vv.card)
vxgen.images(MENU_ICONS, hd=True)(vv.plain)
vxgen.images(PICTURES)(vv.plain)


@vxgen.image("car-icon-focus", 512, 256)
def focus(ctx, w, h):
    for width, a in ((18, 0.25), (11, 0.5), (6, 1.0)):
        st.rounded_rect(ctx, 8, 8, w - 16, h - 16, 24)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
