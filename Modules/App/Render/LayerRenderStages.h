#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace tsr::app {

class ImageLayer;
class RenderProcessor;
class RenderProcessorImpl;

// The stages of one layer's render behind RenderProcessor::RenderLayer, with the processor's state
// passed in. Exceptions (running out of memory while an image is drawn, in an engine or in the
// mask renderer) leave it with the flags as the finished stages set them: RenderLayer turns them
// into statuses at the library's boundary, while the canvas composite lets them reach its own
// handler, which tells running out of memory from a layer that cannot be brought up to date.
TSerr RenderLayerStages(RenderProcessor& processor, RenderProcessorImpl& state, std::shared_ptr<ImageLayer> const& layer,
                        RenderLevel level, kvn::image::KvDownsampleFactor factor);

} // namespace tsr::app
