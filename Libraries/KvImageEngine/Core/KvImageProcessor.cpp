/*
 * Forwards each processor call to a private KvRenderQueue holding the images, tables, factor and
 * queued operations, call for call the same as the keyer. The shared-pointer constructor delegates
 * with raw pointers, so the processor shares no ownership of the images.
 */
#include "KvImageEngine/Core/KvImageProcessor.h"

#include "KvImageEngine/Core/KvRenderQueue.h"

namespace kvn::image {

// An empty subclass that gives the pimpl pointer its own type.
class KvImageProcessor_Private : public KvRenderQueue
{
public:
    using KvRenderQueue::KvRenderQueue;
};

KvImageProcessor::KvImageProcessor(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                                   KvDownsampleFactor factor)
    : d(std::make_unique<KvImageProcessor_Private>(source, destination, tables, factor))
{
}

KvImageProcessor::KvImageProcessor(const std::shared_ptr<KvAbstractImage>& source,
                                   const std::shared_ptr<KvAbstractImage>& destination, KvLookupTables& tables,
                                   KvDownsampleFactor factor)
    : KvImageProcessor(source.get(), destination.get(), tables, factor)
{
}

// Defaulted here so unique_ptr sees the complete private type.
KvImageProcessor::~KvImageProcessor() = default;

KvAbstractImage* KvImageProcessor::SourceImage() const { return d->Source(); }
unsigned short KvImageProcessor::RenderQueueCount() const { return d->Count(); }
int KvImageProcessor::ClearRenderQueue() { return d->Clear(); }
int KvImageProcessor::Render() { return d->Render(); }
KvDownsampleFactor KvImageProcessor::DownsampleFactor() const { return d->DownsampleFactor(); }
KvLookupTables& KvImageProcessor::LookupTables() const { return d->LookupTables(); }

// make runs now, inside Add's try block, so a standard exception it throws becomes a status
// instead of escaping.
int KvImageProcessor::AddOperation(const std::function<std::shared_ptr<AbstractRenderer>()>& make)
{
    return d->Add(make);
}

} // namespace kvn::image
