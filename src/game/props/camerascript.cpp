/*
 * Shows one camera object of the list at a time, hiding the old one before i changes. An index
 * outside the list is ignored.
 */
#include "game/props/camerascript.h"

#include "game/core/SceneSteps.h"
#include "platform/Fields.h"

void camerascript::declare(cs::Fields& f) {
    f.field("Allcameras", Allcameras);
    f.field("i", i);
    f.handler("camerabtn", this, &camerascript::camerabtn);
}

void camerascript::showCamera(bool visible) const {
    if (i >= 0 && i < static_cast<int>(Allcameras.size())) steps::show(Allcameras[static_cast<std::size_t>(i)], visible);
}

void camerascript::start() { showCamera(true); }

void camerascript::camerabtn() {
    showCamera(false);
    ++i;
    // Any later start also wraps: from 3, the first press leads to entry 0.
    if (i > 1) i = 0;
    showCamera(true);
}
