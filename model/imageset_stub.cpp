// Temporary definitions until the image-set loader lands.
#include "model/imageset.h"

void LoadImageSetFolder(const std::string&, const std::string&, int32_t&, TImageMap&,
                        TTextMap&) {}
void LoadImageSet(const std::string&) {}
std::shared_ptr<TImageStrip> LoadImageStrip(const std::string&, int32_t) { return nullptr; }
