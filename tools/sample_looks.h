// The sample sets' look rules (imagesets/NAME/looks.json): palettes chosen for each set's art,
// whose colours are multiplied into it, and the groups that keep a look whole.
#pragma once

#include "model/look_rules.h"

// default: skin tones for the face and hands, and cloth colours for tops, trousers and shoes;
// its art is light, so every tint shows about as given.
TLookRules DefaultSetLooks();
// pixel: the four outfits (the same cell number in every strip) as one cell group, and skin
// tones gentle enough for the hair and gloves they also tint.
TLookRules PixelSetLooks();
// robot: paint colours for the body and the limbs' plates.
TLookRules RobotSetLooks();
