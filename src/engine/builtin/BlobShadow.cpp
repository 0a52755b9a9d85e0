/*
 * Registers a blob with the render world while enabled, passing the size, height and opacity held
 * at that moment.
 */
#include "engine/render/RenderWorld.h"
#include "platform/Fields.h"
#include "platform/Render.h"

namespace cs {

void BlobShadow::declare(Fields& f) {
    f.field("size", size);
    f.field("height", height);
    f.field("opacity", opacity);
}

void BlobShadow::onEnable() { proxy_ = renderWorldOf(*this).addBlob(object(), {size, height, opacity}); }

void BlobShadow::onDisable() { proxy_.reset(); }

}  // namespace cs
