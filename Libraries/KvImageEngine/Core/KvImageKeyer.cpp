/*
 * Forwards every keyer call to a private KvRenderQueue, which holds the images, tables, downsample
 * factor and queued operations. The shared-pointer constructor only unwraps the pointers, so the
 * keyer does not keep the images alive.
 */
#include "KvImageEngine/Core/KvImageKeyer.h"

#include "KvImageEngine/Core/KvRenderQueue.h"

namespace kvn::image {

// An empty subclass of the queue that gives the pimpl pointer a type of its own.
class KvImageKeyer_Private : public KvRenderQueue
{
public:
    using KvRenderQueue::KvRenderQueue;
};

KvImageKeyer::KvImageKeyer(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                                   KvDownsampleFactor factor)
    : d(std::make_unique<KvImageKeyer_Private>(source, destination, tables, factor))
{
}

KvImageKeyer::KvImageKeyer(const std::shared_ptr<KvAbstractImage>& source,
                                   const std::shared_ptr<KvAbstractImage>& destination, KvLookupTables& tables,
                                   KvDownsampleFactor factor)
    : KvImageKeyer(source.get(), destination.get(), tables, factor)
{
}

// Defaulted here, where the private type is complete, so unique_ptr can delete it.
KvImageKeyer::~KvImageKeyer() = default;

KvAbstractImage* KvImageKeyer::SourceImage() const { return d->Source(); }
unsigned short KvImageKeyer::RenderQueueCount() const { return d->Count(); }
int KvImageKeyer::ClearRenderQueue() { return d->Clear(); }
int KvImageKeyer::Render() { return d->Render(); }
KvDownsampleFactor KvImageKeyer::DownsampleFactor() const { return d->DownsampleFactor(); }
KvLookupTables& KvImageKeyer::LookupTables() const { return d->LookupTables(); }

// make is called at once inside KvRenderQueue::Add, and its result is queued; the returned status
// comes from Add.
int KvImageKeyer::AddOperation(const std::function<std::shared_ptr<AbstractRenderer>()>& make)
{
    return d->Add(make);
}

} // namespace kvn::image
